/*
 * Runs a library search on a new worker QThread for each start call and turns its reports into
 * this object's signals on the object's own thread. A PostingObserver on the worker thins out the
 * status updates and wraps each report in a closure. post queues that closure to the runner, which
 * drops it unless its job is still current and not stopped. Starting again stops the previous job;
 * threads stay in m_jobs until they have finished, and the destructor waits for all of them.
 */
#include "SearchRunner.h"

#include "common/ConnectionString.h"
#include "store/Database.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace zuva {

struct SearchRunner::Job
{
    // Set by stop() on the runner's thread and read by searchLibrary on the worker.
    std::atomic<bool> stop {false};
    std::unique_ptr<QThread> thread;
};

namespace {

// The status line changes far more often than anyone can read it: one place per 50 ms, and
// always the place of a hit.
class PostingObserver final : public SearchObserver
{
public:
    using Post = std::function<void(std::function<void()>)>;
    PostingObserver(SearchRunner *runner, Post post)
        : m_runner(runner)
        , m_post(std::move(post))
    {
        m_clock.start();
    }

    void documentFound(const DocumentHit &hit) override
    {
        m_post([r = m_runner, hit] { emit r->documentFound(hit); });
    }
    void attachmentFound(const AttachmentHit &hit) override
    {
        m_post([r = m_runner, hit] { emit r->attachmentFound(hit); });
    }
    void progress(int done, int total) override
    {
        // The first and last reports always pass. For example, 37 of 200 arriving 20 ms after the
        // last report is dropped, while 200 of 200 is always sent.
        if (done != 0 && done != total && m_lastProgress.isValid() && m_lastProgress.elapsed() < 50)
            return;
        m_lastProgress.start();
        m_post([r = m_runner, done, total] { emit r->progress(done, total); });
    }
    void place(const QString &text, bool hit) override
    {
        // m_clock starts in the constructor, so a place without a hit in the first 50 ms is
        // dropped too.
        if (!hit && m_clock.elapsed() < 50)
            return;
        m_clock.start();
        m_post([r = m_runner, text] { emit r->placeChanged(text); });
    }

private:
    SearchRunner *m_runner;
    Post m_post;
    QElapsedTimer m_clock;
    QElapsedTimer m_lastProgress;
};

} // namespace

SearchRunner::SearchRunner(QObject *parent)
    : QObject(parent)
{ }

SearchRunner::~SearchRunner()
{
    // The worker threads capture this, so every one must have ended before the runner goes.
    stop();
    waitForThreads();
}

void SearchRunner::post(const std::shared_ptr<Job> &job, std::function<void()> deliver)
{
    // Runs on the runner's thread; a job that is no longer current says nothing more.
    QMetaObject::invokeMethod(
        this,
        [this, job, deliver = std::move(deliver)] {
            // Checked when the queued closure runs. Results that an old thread queued before
            // stop() are dropped even though they are already in the queue.
            if (m_current == job && !job->stop.load())
                deliver();
        },
        Qt::QueuedConnection);
}

void SearchRunner::start(const QString &databasePath, const SearchRequest &request)
{
    // Stopping first ends the previous job's reports before the new job becomes current.
    stop();
    auto job = std::make_shared<Job>();
    m_current = job;
    m_jobs.append(job);
    const std::weak_ptr<Job> weak = job;
    // The thread holds the job only through self, which keeps it alive for the whole run, so
    // job->stop stays valid.
    job->thread.reset(QThread::create([this, job = job.get(), weak, databasePath, request] {
        const std::shared_ptr<Job> self = weak.lock();
        if (!self)
            return;
        PostingObserver observer(
            this, [this, self](std::function<void()> deliver) { post(self, std::move(deliver)); });
        try {
            // Each search opens its own connection on its own thread; nothing is shared with the
            // runner's thread.
            Connection db(JetConnectionString(databasePath));
            ClosingScope closing(db);
            // The search only reads: a statement that would write fails instead.
            Query(db).open(QStringLiteral("PRAGMA query_only=1"));
            const SearchOutcome outcome = searchLibrary(db, request, observer, job->stop);
            // A stopped search posts nothing. post would drop it anyway, since its stop flag is
            // set.
            if (!outcome.stopped)
                post(self, [this, self, outcome] {
                    // Cleared before emitting, so any slot that reacts already sees no current job
                    // and may start another.
                    m_current.reset();
                    emit finished(outcome);
                });
        } catch (const Error &e) {
            const QString message = e.message();
            post(self, [this, message] {
                m_current.reset();
                emit failed(message);
            });
        }
    }));
    job->thread->start();
}

void SearchRunner::stop()
{
    if (m_current) {
        m_current->stop.store(true);
        m_current.reset();
    }
    // Threads that have ended are let go; the others go when they end or at waitForThreads.
    m_jobs.removeIf([](const std::shared_ptr<Job> &j) { return j->thread->isFinished(); });
}

void SearchRunner::waitForThreads()
{
    // Blocks until each thread ends. A stopped search notices its flag between items and inside
    // long bodies.
    for (const auto &job : std::as_const(m_jobs))
        job->thread->wait();
    m_jobs.clear();
}

} // namespace zuva
