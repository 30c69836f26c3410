/*
 * Wraps SQLite for the document file. Connection opens lazily on first use and, before handing out
 * the handle, hardens the engine, checks the file's integrity and table shapes and creates the
 * program's own views; any failure closes the handle again. Each SQL text runs as a Statement that
 * finalizes itself and is timed by the connection's budget. Query runs a select once and keeps all
 * rows in memory. It offers a cursor over a list of visible row indexes, filtering, bookmarks, and
 * an edit buffer that post writes back by rowid. Transaction pairs BEGIN with COMMIT, or with a
 * rollback in its destructor.
 */
#include "Database.h"

#include "Schema.h"
#include "common/ConnectionString.h"
#include "common/Limits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <limits>
#include <sqlite3.h>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Database", text);
}

QString engineMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

qint64 sizeInMemory(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // A rough cost for the result limit: two bytes per UTF-16 unit of text, the byte count of
        // a blob, and a flat 16 for numbers and nulls.
        return 2 * qint64(value.toString().size());
    case QMetaType::QByteArray:
        return value.toByteArray().size();
    default:
        return 16;
    }
}

// Finalizes the statement on every way out, including a throw from a bad row. Its run is timed
// by the connection's budget from the moment it is made.
class Statement
{
public:
    Statement(sqlite3 *db, StatementBudget *budget, const QString &sql)
        : m_db(db)
        , m_budget(budget)
    {
        if (m_budget)
            m_budget->start();
        const QByteArray text = sql.toUtf8();
        // The tail pointer is null, so only the first statement in sql is prepared and anything
        // after it is ignored.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr)
            != SQLITE_OK)
            throw DatabaseError(tr("数据库错误：%1\nSQL：%2").arg(engineMessage(db), sql));
        m_sql = sql;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QVariantList &params)
    {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        // The counts must match exactly: a statement with two ? and three values throws before
        // anything is bound.
        if (expected != params.size())
            throw DatabaseError(tr("数据库错误：语句需要 %1 个值，给出 %2 个\nSQL：%3")
                                    .arg(expected)
                                    .arg(params.size())
                                    .arg(m_sql));
        for (int i = 0; i < params.size(); ++i)
            bindOne(i + 1, params.at(i));
    }

    // Steps once; true while a row is ready.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // An interrupt is reported as a timeout only when overBudget caused it. Any other
        // interrupt falls through to the general error.
        if (rc == SQLITE_INTERRUPT && m_budget && m_budget->tripped)
            throw DatabaseError(tr("数据库语句运行超过 %1 秒，已停止：文档文件中的数据让它无法在"
                                   "合理的时间内完成")
                                    .arg(m_budget->seconds));
        // Passing -1 to sqlite3_limit reads the current length limit without changing it.
        if (rc == SQLITE_TOOBIG)
            throw DatabaseError(tr("文档文件中的一个值超过了读取上限 %1 字节")
                                    .arg(sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1)));
        throw DatabaseError(tr("数据库错误：%1\nSQL：%2").arg(engineMessage(m_db), m_sql));
    }

    QVariant column(int i) const
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(m_stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, i);
        case SQLITE_TEXT:
            // Text is read with its byte length, so a value holding a zero byte is kept whole.
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                     sqlite3_column_bytes(m_stmt, i));
        case SQLITE_BLOB: {
            const void *data = sqlite3_column_blob(m_stmt, i);
            return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, i));
        }
        default:
            // NULL becomes an invalid QVariant, which Field treats as null.
            return {};
        }
    }

    int columnCount() const { return sqlite3_column_count(m_stmt); }
    bool readOnly() const { return sqlite3_stmt_readonly(m_stmt) != 0; }
    QString columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }
    QString columnTable(int i) const
    {
        const char *table = sqlite3_column_table_name(m_stmt, i);
        return table ? QString::fromUtf8(table) : QString();
    }

private:
    void bindOne(int index, const QVariant &value)
    {
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                // Every integer type, bool included, is bound as int64.
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is gone when
                // bindOne returns.
                rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime:
                // Uses the same text form that Field::asDateTime tries first, so stored times read
                // back.
                rc = bindText(index,
                              value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                break;
            default:
                // Any other type is bound as its string form.
                rc = bindText(index, value.toString());
            }
        }
        if (rc != SQLITE_OK)
            throw DatabaseError(tr("数据库错误：%1").arg(engineMessage(m_db)));
    }
    int bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text64(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }

    sqlite3 *m_db;
    StatementBudget *m_budget;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

int overBudget(void *budget)
{
    auto *b = static_cast<StatementBudget *>(budget);
    // SQLite calls this every 10000 virtual machine steps (set in open). A nonzero return
    // interrupts the running statement, and tripped lets step tell this interrupt from others. A
    // clock that is not valid never trips.
    if (b->clock.isValid() && b->clock.elapsed() > qint64(b->seconds) * 1000) {
        b->tripped = true;
        return 1;
    }
    return 0;
}

// Bounds on what the file's SQL and data may make the engine do. The program's own statements
// are short and shallow; nothing here limits a real document.
void limitEngine(sqlite3 *db)
{
    // sqlite3_limit takes an int, so the body limit is clamped to the int range.
    const qint64 value = qMin<qint64>(Limits::maxBodyBytes(), std::numeric_limits<int>::max());
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(value));
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1000000);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 200);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 200);
    sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 50);
    sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, 16);
    // With zero attached databases allowed, any ATTACH in the file's SQL fails.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_WORKER_THREADS, 0);
    // The reader's schema has no triggers: one that is still there fails its statement instead
    // of running.
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 0);
}

// The five tables must be plain tables with the columns the program reads; a view or a virtual
// table under one of their names would run the file's own code. A table that is missing is
// reported by the statement that needs it.
void requireDocumentTables(sqlite3 *db, StatementBudget *budget)
{
    for (const Schema::TableColumns &table : Schema::readColumns()) {
        const QString &name = table.table;
        Statement kind(db, budget,
                       QStringLiteral("SELECT type, sql FROM sqlite_schema WHERE name=? COLLATE "
                                      "NOCASE AND type IN ('table','view')"));
        kind.bind({name});
        // A missing table is skipped here.
        if (!kind.step())
            continue;
        // A view, or a CREATE VIRTUAL table, under the table's name is refused before its columns
        // are read.
        if (kind.column(0).toString() != QLatin1StringView("table")
            || kind.column(1).toString().trimmed().startsWith(QLatin1StringView("CREATE VIRTUAL"),
                                                              Qt::CaseInsensitive))
            throw DatabaseError(tr("%1 不是普通的数据表").arg(name));
        Statement columns(db, budget,
                          QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?)"));
        columns.bind({name});
        QSet<QString> present;
        while (columns.step()) {
            // Generated columns compute on every read.
            if (columns.column(1).toInt() != 0)
                throw DatabaseError(
                    tr("表 %1 的列 %2 是计算列").arg(name, columns.column(0).toString()));
            // Names are compared in lower case, so a column that differs only in case still counts
            // as present.
            present.insert(columns.column(0).toString().toLower());
        }
        for (const QString &column : table.columns) {
            if (!present.contains(column.toLower()))
                throw DatabaseError(tr("表 %1 缺少列 %2").arg(name, column));
        }
    }
}

// The program's own definitions of the views: TEMP objects are found before the file's, which
// are never run.
void createOwnViews(sqlite3 *db, StatementBudget *budget)
{
    // Each temporary Statement is stepped once and finalized at the end of its full expression.
    for (const char *view : Schema::viewDefinitions(true))
        Statement(db, budget, QString::fromUtf8(view)).step();
}

// Files already checked in this run, by path, size and modification time: the integrity check
// reads the whole file, and the settings connection reopens the same file often.
struct CheckedFiles
{
    QMutex mutex;
    QSet<QString> keys;
};
CheckedFiles &checkedFiles()
{
    static CheckedFiles files;
    return files;
}
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    // The key joins the canonical path, the size and the modification time in milliseconds with
    // '|'. A file whose size or time changes gets a new key and is checked again.
    return info.canonicalFilePath() + u'|' + QString::number(info.size()) + u'|'
        + QString::number(info.lastModified().toMSecsSinceEpoch());
}

void verifyIntegrity(sqlite3 *db, StatementBudget *budget, const QString &path)
{
    const QString key = fileKey(path);
    {
        // The lock is held only around the set; the check itself runs without it.
        QMutexLocker lock(&checkedFiles().mutex);
        if (checkedFiles().keys.contains(key))
            return;
    }
    Statement check(db, budget, QStringLiteral("PRAGMA quick_check(1)"));
    // quick_check(1) reports at most one problem. A result other than "ok", or no row at all,
    // fails the open.
    const QString verdict = check.step() ? check.column(0).toString() : QString();
    if (verdict != QLatin1StringView("ok"))
        throw DatabaseError(tr("数据库文件已损坏（%1）").arg(verdict.simplified()));
    QMutexLocker lock(&checkedFiles().mutex);
    checkedFiles().keys.insert(key);
}

} // namespace

Connection::Connection(const QString &connectionString)
    : m_connectionString(connectionString)
{ }

Connection::~Connection()
{
    close();
}

void Connection::setConnectionString(const QString &connectionString)
{
    // The open handle belongs to the old string, so it is closed; the next use opens the new file.
    close();
    m_connectionString = connectionString;
}

QString Connection::path() const
{
    return dataSourceOf(m_connectionString);
}

void Connection::open()
{
    // When the connection is already open, nothing is redone, including the checks.
    if (m_db)
        return;
    const QString file = path();
    if (file.isEmpty())
        throw DatabaseError(tr("连接字符串中没有数据库文件"));
    if (QFileInfo(file).isDir())
        throw DatabaseError(tr("%1 是文件夹，不是数据库文件").arg(file));
    if (!QFileInfo(file).isFile())
        throw DatabaseError(tr("数据库文件不存在：%1").arg(file));

    sqlite3 *db = nullptr;
    // There is no CREATE flag, so only an existing file opens. NOMUTEX leaves the handle
    // unserialized, so one connection must be used from one thread at a time.
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle. It is closed either way, and the message comes
        // from the handle when there is one.
        const QString why = db ? engineMessage(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseError(tr("无法打开数据库 %1：%2").arg(file, why));
    }
    // These settings take effect before any of the file's own SQL runs: defensive mode, an
    // untrusted schema and no extension loading.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // A locked file is retried for up to 3000 ms before a statement fails as busy.
    sqlite3_busy_timeout(db, 3000);
    limitEngine(db);
    m_budget->seconds = Limits::statementSeconds();
    // The handler keeps the budget's address, so the budget must stay where it is while the handle
    // is open.
    sqlite3_progress_handler(db, 10000, overBudget, m_budget.get());
    try {
        Statement(db, m_budget.get(), QStringLiteral("PRAGMA cell_size_check=ON")).step();
        Statement(db, m_budget.get(), QStringLiteral("PRAGMA temp_store=MEMORY")).step();
        verifyIntegrity(db, m_budget.get(), file);
        requireDocumentTables(db, m_budget.get());
        createOwnViews(db, m_budget.get());
    } catch (const DatabaseError &e) {
        // The engine's last error code is read before close. It tells a file that is not a
        // database, or is corrupt, apart from other failures.
        const int code = sqlite3_errcode(db);
        sqlite3_close(db);
        if (code == SQLITE_NOTADB)
            throw DatabaseError(tr("%1 不是数据库文件").arg(file));
        if (code == SQLITE_CORRUPT)
            throw DatabaseError(tr("数据库文件 %1 已损坏").arg(file));
        throw DatabaseError(tr("无法打开数据库 %1：%2").arg(file, e.message()));
    }
    // m_db is set only after every check passed, so a failed open leaves the connection closed and
    // the next use tries again.
    m_db = db;
}

void Connection::close()
{
    if (!m_db)
        return;
    // close_v2 releases the handle even while a statement is still unfinalized; SQLite closes it
    // when the last one is finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // A reopened handle must drop the file's triggers again before its first write.
    m_triggersDropped = false;
}

sqlite3 *Connection::handle()
{
    // Every use goes through here, so any call that needs the handle may open the file and throw.
    open();
    return m_db;
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    Statement statement(handle(), m_budget.get(), sql);
    // Once per connection, before its first write: nothing the reader runs adds a trigger. The
    // prepared statement picks up the changed schema when it runs.
    if (!m_triggersDropped && !statement.readOnly()) {
        // sqlite3_stmt_readonly is true for BEGIN and COMMIT, so the drop waits for the first
        // statement that really writes.
        dropTriggers();
        m_triggersDropped = true;
    }
    statement.bind(params);
    while (statement.step()) { }
    // The count is of rows changed by the most recent insert, update or delete.
    return sqlite3_changes(m_db);
}

void Connection::dropTriggers()
{
    // The file's triggers would run the file's SQL on the reader's writes (and could grow the
    // working copy without end). Their names come from the schema itself.
    QStringList names;
    {
        // The listing statement is finalized at the end of this block, before any DROP runs, so
        // the schema does not change under a live read.
        Statement list(handle(), m_budget.get(),
                       QStringLiteral("SELECT name FROM sqlite_schema WHERE type='trigger'"));
        while (list.step())
            names.append(list.column(0).toString());
    }
    for (const QString &name : names) {
        // Double quotes inside the name are doubled: a"b becomes "a""b".
        const QString quoted = u'"' + QString(name).replace(u'"', QLatin1StringView("\"\"")) + u'"';
        Statement(handle(), m_budget.get(), QStringLiteral("DROP TRIGGER main.") + quoted).step();
    }
}

void Connection::rollback() noexcept
{
    if (!m_db)
        return;
    // The rollback gets the budget start that every Statement gets, so it is timed like any other
    // statement.
    if (m_budget)
        m_budget->start();
    // The result is ignored, because this function may not throw.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.execute(QStringLiteral("BEGIN"));
}

Transaction::~Transaction()
{
    // After a commit, or once the connection has closed, there is nothing to roll back.
    if (!m_open || !m_connection.isOpen())
        return;
    // Nothing may leave a destructor; a failed rollback ends with the connection anyway.
    m_connection.rollback();
}

void Transaction::commit()
{
    m_connection.execute(QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeded. If COMMIT throws, the destructor still rolls back.
    m_open = false;
}

qint64 Connection::lastInsertId()
{
    return sqlite3_last_insert_rowid(handle());
}

void Connection::createFile(const QString &path)
{
    // An existing path is refused.
    if (QFileInfo::exists(path))
        throw DatabaseError(tr("文件已存在：%1").arg(path));
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QString why = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errstr(rc));
    // sqlite3_close accepts a null handle, so this line runs whether or not the open succeeded.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw DatabaseError(tr("无法创建数据库 %1：%2").arg(path, why));
}

// ---- Field

qint64 Field::asLargeInt() const
{
    // Text is trimmed first: " 42 " gives 42, and text that is not a number gives 0.
    if (m_value.typeId() == QMetaType::QString)
        return m_value.toString().trimmed().toLongLong();
    return m_value.toLongLong();
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

QString Field::asString() const
{
    // Blobs are decoded as UTF-8.
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

bool Field::asBoolean() const
{
    if (m_value.typeId() == QMetaType::QString) {
        const QString text = m_value.toString().trimmed();
        // "TRUE" in any case, and any nonzero number, count as true. "0", other words and empty
        // text count as false.
        return text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0
            || text.toLongLong() != 0;
    }
    return m_value.toLongLong() != 0;
}

QDateTime Field::asDateTime() const
{
    const QString text = asString().trimmed();
    // The formats are tried in order and the first valid result wins. If none matches, the result
    // is an invalid QDateTime.
    for (const char *format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime value = QDateTime::fromString(text, QLatin1StringView(format));
        if (value.isValid())
            return value;
    }
    return {};
}

QByteArray Field::asBytes() const
{
    // Text gives its UTF-8 bytes.
    if (m_value.typeId() == QMetaType::QString)
        return m_value.toString().toUtf8();
    return m_value.toByteArray();
}

// ---- Query

Query::Query(Connection &connection)
    : m_connection(connection)
{ }

Query::~Query() = default;

void Query::open(const QString &sql, const QVariantList &params, const QStringList &unread)
{
    // Opening again discards the previous result, edit state and filter.
    close();
    load(sql, params, unread);
}

void Query::openTable(const QString &table, const QString &where, const QVariantList &params,
                      const QString &orderBy)
{
    close();
    // The table name goes into SQL, so it must be one the database has.
    Statement lookup(m_connection.handle(), m_connection.budget(),
                     QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table' AND "
                                    "name=? COLLATE NOCASE"));
    lookup.bind({table});
    // The name put into SQL is the real one from the schema, in its stored case.
    if (!lookup.step())
        throw DatabaseError(tr("数据库错误：no such table: %1").arg(table));
    const QString name = lookup.column(0).toString();
    // rowid is selected first as __rowid, so each row can later be updated or deleted. where and
    // orderBy are appended as SQL text.
    QString sql = QStringLiteral("SELECT rowid AS \"__rowid\", * FROM \"%1\"").arg(name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    load(sql, params);
    m_table = name;
    // Removes the rowid column from the names, the origin tables and every row, and moves its
    // values into m_rowids. The row indexes of m_rows and m_rowids then match.
    m_columns.removeFirst();
    m_tables.removeFirst();
    for (QVariantList &row : m_rows)
        m_rowids.append(row.takeFirst().toLongLong());
}

void Query::load(const QString &sql, const QVariantList &params, const QStringList &unread)
{
    Statement statement(m_connection.handle(), m_connection.budget(), sql);
    statement.bind(params);
    const int count = statement.columnCount();
    QList<bool> fetch;
    for (int i = 0; i < count; ++i) {
        m_columns.append(statement.columnName(i));
        m_tables.append(statement.columnTable(i));
        // A column named in unread is stored as null, and its value is never fetched.
        fetch.append(!unread.contains(m_columns.last(), Qt::CaseInsensitive));
    }
    // The whole result is held in memory, so what a file's rows may make it hold is bounded.
    const qint64 limit = Limits::maxResultBytes();
    qint64 held = 0;
    // held grows over all rows read so far. The limit is checked after each row, so reading stops
    // on the first row that passes it.
    while (statement.step()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            row.append(fetch.at(i) ? statement.column(i) : QVariant());
            held += sizeInMemory(row.last());
        }
        if (held > limit) {
            // The partial result is discarded before the throw.
            close();
            throw DatabaseError(
                tr("查询结果超过 %1 MB，已停止：文档文件中的数据过大").arg(limit / (1024 * 1024)));
        }
        m_rows.append(std::move(row));
    }
    // At first every row is visible, in result order.
    for (int i = 0; i < m_rows.size(); ++i)
        m_visible.append(i);
    m_open = true;
}

void Query::close()
{
    m_open = false;
    m_columns.clear();
    m_tables.clear();
    m_rows.clear();
    m_rowids.clear();
    m_visible.clear();
    m_deleted.clear();
    m_pos = 0;
    m_table.clear();
    m_editState = EditState::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Query::first()
{
    m_pos = 0;
}

void Query::next()
{
    // next stops at the end, so eof stays true past the last row.
    if (m_pos < m_visible.size())
        ++m_pos;
}

bool Query::eof() const
{
    return m_pos >= m_visible.size();
}

int Query::columnIndex(const QString &name) const
{
    // Plain or alias names, and names that hold a dot themselves ("ArticleFolder.Caption").
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Examples: "Affix.Name1" picks Name1 from table Affix, and with no such origin it falls back
    // to any Name1. "V.Affix.Name1" drops V and tries "Affix.Name1". Each recursion removes one
    // part, so it ends.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return -1;
    // "Table.Column": the column of that origin table; "View.Table.Column": drop the view.
    const QString qualifier = name.left(dot);
    const QString rest = name.mid(dot + 1);
    if (!rest.contains(u'.')) {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns.at(i).compare(rest, Qt::CaseInsensitive) == 0
                && m_tables.at(i).compare(qualifier, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return columnIndex(rest);
}

bool Query::hasField(const QString &name) const
{
    return columnIndex(name) >= 0;
}

void Query::requireRow() const
{
    if (!m_open)
        throw DatabaseError(tr("数据集未打开"));
    // While editing or appending there need not be a current row.
    if (m_editState == EditState::None && eof())
        throw DatabaseError(tr("数据集没有当前记录"));
}

Field Query::field(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DatabaseError(tr("数据库错误：no such column: %1").arg(name));
    return field(index);
}

Field Query::field(int column) const
{
    requireRow();
    // During an edit the buffer is read, so a value that was set but not yet posted is seen.
    // value() gives null for a column past the buffer.
    if (m_editState != EditState::None)
        return Field(m_buffer.value(column));
    return Field(m_rows.at(m_visible.at(m_pos)).value(column));
}

Query::Bookmark Query::bookmark() const
{
    // A bookmark is an index into all rows, not into the visible list, so it survives filtering.
    // At eof it is -1.
    return eof() ? -1 : m_visible.at(m_pos);
}

void Query::gotoBookmark(Bookmark mark)
{
    // A bookmark of a row that is filtered out or deleted is not found, and the call throws.
    const qsizetype at = m_visible.indexOf(mark);
    if (at < 0)
        throw DatabaseError(tr("书签所指的记录不存在"));
    m_pos = int(at);
}

void Query::filter(const QString &column, const QVariant &value)
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DatabaseError(tr("数据库错误：no such column: %1").arg(column));
    const Field wanted(value);
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        const Field cell(m_rows.at(i).value(index));
        // Values are compared as integers, so the text "5" matches 5. Null cells and deleted rows
        // never match.
        if (!m_deleted.contains(i) && !cell.isNull() && cell.asLargeInt() == wanted.asLargeInt())
            m_visible.append(i);
    }
    m_pos = 0;
}

void Query::clearFilter()
{
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_deleted.contains(i))
            m_visible.append(i);
    }
    m_pos = 0;
}

void Query::requireEditable() const
{
    // Only openTable sets the table name, so a query made with open cannot be changed.
    if (!m_open || m_table.isEmpty())
        throw DatabaseError(tr("此数据集不能修改"));
}

void Query::edit()
{
    requireEditable();
    requireRow();
    // The current row is copied; m_rows is unchanged until post.
    m_buffer = m_rows.at(m_visible.at(m_pos));
    m_dirty = QList<bool>(m_columns.size(), false);
    m_editState = EditState::Edit;
}

void Query::append()
{
    requireEditable();
    // A new row starts as all nulls. post names only the columns that were set, so the rest get
    // the table's defaults.
    m_buffer = QVariantList(m_columns.size());
    m_dirty = QList<bool>(m_columns.size(), false);
    m_editState = EditState::Insert;
}

bool Query::editOrAppend()
{
    // With no current row a new one is appended and false is returned; otherwise the current row
    // is edited and true is returned.
    if (eof()) {
        append();
        return false;
    }
    edit();
    return true;
}

void Query::setField(const QString &name, const QVariant &value)
{
    if (m_editState == EditState::None)
        throw DatabaseError(tr("数据集不在编辑状态"));
    const int index = columnIndex(name);
    if (index < 0)
        throw DatabaseError(tr("数据库错误：no such column: %1").arg(name));
    m_buffer[index] = value;
    // Only dirty columns are written by post.
    m_dirty[index] = true;
}

void Query::post()
{
    if (m_editState == EditState::None)
        return;
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_dirty.at(i))
            continue;
        // Column names are quoted, with any quotes inside them doubled.
        names.append(u'"' + QString(m_columns.at(i)).replace(u'"', QLatin1StringView("\"\""))
                     + u'"');
        values.append(m_buffer.at(i));
    }
    const QString table = u'"' + m_table + u'"';
    if (m_editState == EditState::Edit) {
        // An edit with no column set writes nothing, but it still leaves edit state.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names)
                sets.append(n + QStringLiteral("=?"));
            // The row's rowid is the last parameter, for WHERE rowid=?.
            values.append(m_rowids.at(m_visible.at(m_pos)));
            m_connection.execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(u',')),
                values);
        }
        m_rows[m_visible.at(m_pos)] = m_buffer;
    } else {
        QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u','),
                       QStringList(names.size(), QStringLiteral("?")).join(u','));
        m_connection.execute(sql, values);
        const qint64 rowid = m_connection.lastInsertId();
        // Read the row back so that defaults and the auto-number ID are what the query shows.
        Statement reread(m_connection.handle(), m_connection.budget(),
                         QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(table));
        reread.bind({rowid});
        if (reread.step()) {
            // The reread columns line up by position, because m_columns came from openTable's
            // SELECT * with rowid removed.
            for (int i = 0; i < m_columns.size(); ++i)
                m_buffer[i] = reread.column(i);
        }
        m_rows.append(m_buffer);
        m_rowids.append(rowid);
        // The new row is made visible and current even when an active filter would hide it.
        m_visible.append(int(m_rows.size() - 1));
        m_pos = int(m_visible.size() - 1);
    }
    m_editState = EditState::None;
    m_buffer.clear();
}

void Query::cancel()
{
    // The buffer is dropped and the stored row stays as it was.
    m_editState = EditState::None;
    m_buffer.clear();
}

void Query::deleteRow()
{
    requireEditable();
    requireRow();
    const int row = m_visible.at(m_pos);
    // The database row is deleted at once, with no transaction of its own.
    m_connection.execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?").arg(m_table),
                         {m_rowids.at(row)});
    // Keep bookmarks of other rows valid: the row stays in storage, only out of view.
    m_visible.removeAt(m_pos);
    // After removeAt the cursor points at the next visible row, or at eof. m_deleted keeps the row
    // out of later filters.
    m_deleted.insert(row);
}

} // namespace zuva
