#pragma once

#include "common/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;

namespace zuva {

// How long the statement running on a connection may take; the engine's progress handler ends
// it past the budget.
struct StatementBudget
{
    QElapsedTimer clock;
    int seconds = 10;
    bool tripped = false;
    void start()
    {
        clock.start();
        tripped = false;
    }
};

// Raised for every failure of the database engine; the text is the engine's own, with context.
class DatabaseError : public Error
{
public:
    using Error::Error;
};

// One connection to a document database. It opens lazily, on the first statement that needs it,
// from the "Data Source" of its connection string; the other pieces mean nothing to SQLite.
// The file came from someone else, so it is opened as untrusted input: defensive mode, no
// schema-defined functions, cell checks, bounds on lengths, depths and run time, an integrity
// check before first use, the document tables required to be plain tables, the program's own
// views over the file's, and the file's triggers dropped before the program writes.
class Connection
{
public:
    Connection() = default;
    explicit Connection(const QString &connectionString);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setConnectionString(const QString &connectionString); // closes first
    const QString &connectionString() const { return m_connectionString; }
    QString path() const;

    void open();
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs an UPDATE, DELETE, INSERT or ALTER TABLE; returns the number of rows changed. A
    // statement that writes first drops every trigger of the file.
    int execute(const QString &sql, const QVariantList &params = {});

    sqlite3 *handle(); // opens if needed
    qint64 lastInsertId();

    // Creates a new, empty database file (for the sample library and tests). Fails if it exists.
    static void createFile(const QString &path);

    StatementBudget *budget() { return m_budget.get(); }
    void rollback() noexcept; // for the transaction guard

private:
    void dropTriggers();

    QString m_connectionString;
    sqlite3 *m_db = nullptr;
    bool m_triggersDropped = false; // the file's triggers are gone from this connection's file
    std::unique_ptr<StatementBudget> m_budget = std::make_unique<StatementBudget>();
};

// One transaction: commit() makes it last; leaving the scope without it (a throw half way)
// rolls it back, so the database is either wholly changed or as it was.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    bool m_open = true;
};

// Closes a connection on every way out of a scope: connections that serve one operation do not
// keep the file open.
class ClosingScope
{
public:
    explicit ClosingScope(Connection &connection)
        : m_connection(connection)
    { }
    ~ClosingScope() { m_connection.close(); }
    ClosingScope(const ClosingScope &) = delete;
    ClosingScope &operator=(const ClosingScope &) = delete;

private:
    Connection &m_connection;
};

// One value of the current row, with the conversions the program uses.
class Field
{
public:
    explicit Field(QVariant value = {})
        : m_value(std::move(value))
    { }
    bool isNull() const { return m_value.isNull(); }
    qint64 asLargeInt() const;
    int asInteger() const; // null reads as 0
    QString asString() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    const QVariant &value() const { return m_value; }

private:
    QVariant m_value;
};

// A statement and its result, read into memory when opened (a static cursor): rows stay valid
// and can be returned to by bookmark while the query is open. A query opened on one table with
// openTable() can also edit, append and delete rows.
class Query
{
public:
    explicit Query(Connection &connection);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Opens a statement; values are bound to its '?' in order. Columns named in `unread` are
    // not fetched (they read as null): the engine then never loads their large values.
    void open(const QString &sql, const QVariantList &params = {}, const QStringList &unread = {});
    // Opens the rows of one table, editable; `where` and `orderBy` are SQL of the program's own
    // with '?' for every value.
    void openTable(const QString &table, const QString &where = {}, const QVariantList &params = {},
                   const QString &orderBy = {});
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return int(m_visible.size()); }
    void first();
    void next();
    bool eof() const;
    bool isEmpty() const { return m_visible.isEmpty(); }

    bool hasField(const QString &name) const;
    Field field(const QString &name) const; // throws if the column is missing or no row is current
    Field field(int column) const;
    QStringList fieldNames() const { return m_columns; }

    using Bookmark = int;
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark mark);

    // Keeps only the rows whose column equals the value ("ArticleID=n"); clearFilter shows all.
    void filter(const QString &column, const QVariant &value);
    void clearFilter();

    // Single-row editing, for queries opened with openTable().
    void edit();
    void append();
    // Edits the current row, or appends one when there is none; true when a row was there.
    bool editOrAppend();
    void setField(const QString &name, const QVariant &value);
    void post(); // writes the row; a new row's ID is then readable
    void cancel();
    void deleteRow();

private:
    int columnIndex(const QString &name) const;
    void requireRow() const;
    void requireEditable() const;
    void load(const QString &sql, const QVariantList &params, const QStringList &unread = {});

    enum class EditState { None, Edit, Insert };

    Connection &m_connection;
    bool m_open = false;
    QStringList m_columns;
    QStringList m_tables; // origin table of each column, where the engine knows it
    QList<QVariantList> m_rows;
    QList<qint64> m_rowids; // editable queries only
    QList<int> m_visible; // indices into m_rows after filtering
    QSet<int> m_deleted;
    int m_pos = 0; // index into m_visible
    QString m_table; // set for editable queries
    EditState m_editState = EditState::None;
    QVariantList m_buffer;
    QList<bool> m_dirty;
};

} // namespace zuva
