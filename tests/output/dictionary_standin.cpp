// A dictionary for the tests: listens on the name it is given, as a dictionary program does, and
// appends to the file named by ZUVA_DICTIONARY_LOG one line when it starts and one line for every
// text it receives (its name, then the bytes in hex). It ends by itself after a few seconds.

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

void record(const QByteArray &line)
{
    QFile log(qEnvironmentVariable("ZUVA_DICTIONARY_LOG"));
    if (log.open(QIODevice::Append))
        log.write(line + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    const QString name = args.at(1);
    QLocalServer server;
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        return 1;
    record("started " + name.toUtf8());
    QObject::connect(&server, &QLocalServer::newConnection, [&server, name] {
        QLocalSocket *socket = server.nextPendingConnection();
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead,
                         [socket, received] { *received += socket->readAll(); });
        QObject::connect(socket, &QLocalSocket::disconnected, [socket, received, name] {
            *received += socket->readAll();
            // A connection that brings nothing only asked whether the dictionary runs.
            if (!received->isEmpty())
                record(name.toUtf8() + '\t' + received->toHex());
            socket->deleteLater();
        });
    });
    QTimer::singleShot(qEnvironmentVariableIntValue("ZUVA_DICTIONARY_LIFETIME") > 0
                           ? qEnvironmentVariableIntValue("ZUVA_DICTIONARY_LIFETIME")
                           : 8000,
                       &app, &QCoreApplication::quit);
    return app.exec();
}
