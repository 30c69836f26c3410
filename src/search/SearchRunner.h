#pragma once

#include "LibrarySearch.h"

#include <QObject>
#include <QString>
#include <memory>

namespace zuva {

// Runs the search on a worker thread with its own read-only connection to the working copy, and
// tells the caller's thread what it finds through queued calls. A stop takes effect at once for
// the caller: nothing more is reported from that search, and its thread winds down on its own
// within a piece of a body. A new search stops the running one first.
class SearchRunner : public QObject
{
    Q_OBJECT
public:
    explicit SearchRunner(QObject *parent = nullptr);
    ~SearchRunner() override; // stops the search and waits for its thread

    void start(const QString &databasePath, const SearchRequest &request);
    void stop();
    bool isRunning() const { return m_current != nullptr; }

    // Waits until every worker thread has ended (tests, and the end of the program).
    void waitForThreads();

signals:
    void documentFound(const zuva::DocumentHit &hit);
    void attachmentFound(const zuva::AttachmentHit &hit);
    void progress(int done, int total);
    void placeChanged(const QString &text);
    // The search ran to its end; not sent for a stopped search.
    void finished(const zuva::SearchOutcome &outcome);
    // A database error ended the search; the hits so far stand.
    void failed(const QString &message);

private:
    struct Job;
    void post(const std::shared_ptr<Job> &job, std::function<void()> deliver);

    std::shared_ptr<Job> m_current;
    QList<std::shared_ptr<Job>> m_jobs; // every job whose thread may still run
};

} // namespace zuva
