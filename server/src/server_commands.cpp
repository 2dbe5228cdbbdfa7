/*
 * Runs the server or one of its maintenance commands and returns the process exit code. run()
 * picks the command from the first argument and hands it the whole list, which the command parses
 * with its own QCommandLineParser. Commands that need stored data open it through openDatabase();
 * keygen and sign work on files alone. Exit code 2 means an unusable command line, 1 a failure
 * while working, 0 success or --help. serve() keeps a fixed order: block signals, open the
 * database, settle the worker count, bind, and only then start the thread that waits for a signal.
 */
#include "server_commands.h"

#include "account_linker.h"
#include "database.h"
#include "http_service.h"
#include "release_signing.h"
#include "request_log.h"
#include "server_context.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

#include <csignal>
#include <optional>
#include <pthread.h>
#include <thread>

namespace {

// Built on first use and flushed when destroyed at exit. Text ending in a plain '\n' may stay in
// the buffer until then, while Qt::endl pushes it out at once.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A flag's value, else the environment variable's, else the fallback.
QString setting(const QCommandLineParser &parser, const QString &option, const char *variable, const QString &fallback = {})
{
    if (parser.isSet(option))
        return parser.value(option);
    // A variable that is set but empty counts as not set, whereas a flag with an empty value wins:
    // --database= gives an empty URL even if SOLVANE_DATABASE_URL names a server.
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

// The option takes no value, so the command line can only turn it on: with the variable at 1,
// leaving the option out still gives true. The comparison is exact, so TRUE or yes count as off.
bool flag(const QCommandLineParser &parser, const QString &option, const char *variable)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return parser.isSet(option) || fromEnvironment == QLatin1String("1") || fromEnvironment == QLatin1String("true");
}

void addStorageOptions(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("data-dir"), QStringLiteral("Data directory (SOLVANE_DATA_DIR)."), QStringLiteral("DIR")},
        {QStringLiteral("database"), QStringLiteral("sqlite:PATH or postgresql://… (SOLVANE_DATABASE_URL)."),
         QStringLiteral("URL")},
    });
}

// Parses, and on failure says why; exit code 2 for a usage error.
std::optional<int> parse(QCommandLineParser &parser, const QStringList &arguments)
{
    // parse() is used rather than process(), which would print and end the process by itself. Here
    // the caller gets the exit code to return, and an empty result tells it to go on.
    if (!parser.parse(arguments)) {
        err() << parser.errorText() << "\n" << parser.helpText();
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        return 0;
    }
    return std::nullopt;
}

// Reads the URL, loads or creates the device key, then opens, so a refused URL stops before any
// key file is made and a key failure stops before open(). Null means the reason has already been
// printed; callers just return 1.
std::unique_ptr<Database> openDatabase(const QString &url, const QString &dataDir)
{
    QString error;
    const auto config = DatabaseConfig::fromUrl(url, dataDir, &error);
    if (!config) {
        err() << "solvane-server: " << error << Qt::endl;
        return nullptr;
    }
    // Kept beside the data, never in the database: see DeviceKey.
    const auto deviceKey = DeviceKey::loadOrCreate(QDir(dataDir).filePath(QStringLiteral("device-id.key")), &error);
    if (!deviceKey) {
        err() << "solvane-server: " << error << Qt::endl;
        return nullptr;
    }
    auto db = std::make_unique<Database>(*config);
    db->setDeviceKey(*deviceKey);
    try {
        db->open();
    } catch (const DatabaseError &failure) {
        err() << "solvane-server: " << failure.what() << Qt::endl;
        return nullptr;
    }
    return db;
}

// Each request worker keeps a connection: take a share of what PostgreSQL admits, so
// that several instances on one database do not run it out of connections.
int postgresWorkers(Database &db)
{
    // Both values start as the fallback and change only when a row comes back. A database error
    // leaves them as they are, so it does not keep the server from starting.
    int workers = ServerSettings::postgresFallbackWorkers;
    QString source = QStringLiteral("the database did not say how many connections it admits");
    try {
        QSqlQuery query = db.exec(QStringLiteral("SELECT current_setting('max_connections')::int"
                                                 " - current_setting('superuser_reserved_connections')::int"));
        if (query.next()) {
            const int available = query.value(0).toInt();
            // With 100 connections, 3 of them reserved, available is 97 and 97 / 4 - 1 gives 23
            // workers. With 397 the result, 98, is cut to 64.
            workers = ServerSettings::workersForConnections(available);
            source = QStringLiteral("PostgreSQL admits %1 connections").arg(available);
        }
    } catch (const DatabaseError &) {
    }
    RequestLog::message(QStringLiteral("info"),
                        QStringLiteral("%1 request workers: %2 (set --threads to choose)").arg(workers).arg(source));
    return workers;
}

bool isNumber(const QString &text, qint64 minimum)
{
    bool ok = false;
    // toLongLong() returns 0 for text it cannot read, which alone would satisfy a minimum of 0, so
    // ok must hold too. It is tested last because the call on the left sets it; the other way
    // round it would still be false.
    return text.toLongLong(&ok) >= minimum && ok;
}

std::optional<ServerSettings> serveSettings(const QCommandLineParser &parser)
{
    ServerSettings settings;
    settings.listenAddress = setting(parser, QStringLiteral("listen"), "SOLVANE_LISTEN", settings.listenAddress);
    settings.dataDir = setting(parser, QStringLiteral("data-dir"), "SOLVANE_DATA_DIR", ServerSettings::defaultDataDir());
    settings.databaseUrl = setting(parser, QStringLiteral("database"), "SOLVANE_DATABASE_URL");
    settings.tlsCertFile = setting(parser, QStringLiteral("tls-cert"), "SOLVANE_TLS_CERT");
    settings.tlsKeyFile = setting(parser, QStringLiteral("tls-key"), "SOLVANE_TLS_KEY");
    settings.serverApiBase = setting(parser, QStringLiteral("server-api-base"), "SOLVANE_SERVER_API_BASE");
    settings.behindProxy = flag(parser, QStringLiteral("behind-proxy"), "SOLVANE_BEHIND_PROXY");
    settings.devLogin = flag(parser, QStringLiteral("dev-login"), "SOLVANE_DEV_LOGIN");
    // The numbers stay text until the check below, and the defaults are turned into text as well,
    // so flag, variable and default pass the same test: --threads 1 and SOLVANE_THREADS=1 are both
    // refused.
    const QString port = setting(parser, QStringLiteral("port"), "SOLVANE_PORT", QString::number(settings.port));
    const QString threads = setting(parser, QStringLiteral("threads"), "SOLVANE_THREADS", QString::number(settings.threads));
    const QString maxBody = setting(parser, QStringLiteral("max-body"), "SOLVANE_MAX_BODY_BYTES",
                                    QString::number(settings.maxBodyBytes));
    const QString connections = setting(parser, QStringLiteral("max-connections"), "SOLVANE_MAX_CONNECTIONS",
                                        QString::number(settings.maxConnections));
    const QString perAddress = setting(parser, QStringLiteral("max-connections-per-address"),
                                       "SOLVANE_MAX_CONNECTIONS_PER_ADDRESS", QString::number(settings.maxConnectionsPerAddress));
    if (!isNumber(port, 0) || port.toInt() > 65535 || !isNumber(threads, 2) || !isNumber(maxBody, 1024)
        || !isNumber(connections, 1) || !isNumber(perAddress, 0)) {
        err() << "solvane-server: the port must be 0 to 65535, threads at least 2, the body limit at least 1024 bytes,"
                 " connections at least 1\n";
        return std::nullopt;
    }
    settings.maxConnections = connections.toInt();
    settings.maxConnectionsPerAddress = perAddress.toInt();
    settings.port = port.toInt();
    settings.threads = threads.toInt();
    // Kept apart from the number, since 64 can be a default or a choice: with --threads 64 on
    // PostgreSQL serve() leaves 64 alone, without it the count comes from postgresWorkers().
    settings.threadsGiven = parser.isSet(QStringLiteral("threads")) || qEnvironmentVariableIsSet("SOLVANE_THREADS");
    settings.maxBodyBytes = maxBody.toLongLong();
    return settings;
}

// SIGINT and SIGTERM end the server gracefully: a thread waits for them and stops it.
class ShutdownSignals
{
public:
    // Blocks both signals in the calling thread, and threads created from it afterwards inherit
    // that mask. Otherwise a signal could reach a request worker and end the process by its
    // default action, so this object has to exist before any code that starts threads. A signal
    // that comes before onSignal() stays pending until the thread waits for it.
    ShutdownSignals()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr); // before any request thread exists
    }

    void onSignal(std::function<void()> stop)
    {
        // stop() runs on this ordinary thread and not inside a signal handler, so it is not held
        // to async-signal-safe calls. The thread takes one signal and ends. Call onSignal() only
        // once per object: assigning to a std::thread that is still joinable terminates the
        // program.
        m_thread = std::thread([this, stop = std::move(stop)] {
            int received = 0;
            sigwait(&m_signals, &received);
            stop();
        });
    }

    ~ShutdownSignals()
    {
        // Not joinable if onSignal() was never called, as when serve() returns early because the
        // database or bind() failed.
        if (m_thread.joinable()) {
            // If no signal has come, the thread is still in sigwait() and join() would never
            // return. This SIGTERM is aimed at that thread alone and, being blocked, wakes
            // sigwait() instead of ending the process.
            pthread_kill(m_thread.native_handle(), SIGTERM);
            m_thread.join();
        }
    }

private:
    sigset_t m_signals;
    std::thread m_thread;
};

int serve(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the Solvane program's sync, login and update requests.\nOther commands: publish, keygen, sign, link, devices (each with --help)."));
    addStorageOptions(parser);
    parser.addOptions({
        {QStringLiteral("listen"), QStringLiteral("Address to listen on (SOLVANE_LISTEN), default 127.0.0.1."),
         QStringLiteral("ADDR")},
        {QStringLiteral("port"), QStringLiteral("Port (SOLVANE_PORT), default 8080; 0 picks a free one."), QStringLiteral("N")},
        {QStringLiteral("tls-cert"), QStringLiteral("PEM certificate: serve HTTPS (SOLVANE_TLS_CERT)."), QStringLiteral("FILE")},
        {QStringLiteral("tls-key"), QStringLiteral("PEM private key (SOLVANE_TLS_KEY)."), QStringLiteral("FILE")},
        {QStringLiteral("behind-proxy"), QStringLiteral("Trust X-Forwarded-For from a reverse proxy (SOLVANE_BEHIND_PROXY=1).")},
        {QStringLiteral("dev-login"), QStringLiteral("Also answer /api/v1/auth/dev-login (SOLVANE_DEV_LOGIN=1).")},
        {QStringLiteral("threads"), QStringLiteral("Request workers, one database connection each (SOLVANE_THREADS), default 64; on PostgreSQL a quarter of the connections it admits."), QStringLiteral("N")},
        {QStringLiteral("max-connections"), QStringLiteral("Open connections at once (SOLVANE_MAX_CONNECTIONS), default 1024."),
         QStringLiteral("N")},
        {QStringLiteral("max-connections-per-address"),
         QStringLiteral("Open connections from one client address (SOLVANE_MAX_CONNECTIONS_PER_ADDRESS), default 32; 0: no limit."),
         QStringLiteral("N")},
        {QStringLiteral("max-body"), QStringLiteral("Largest request body in bytes (SOLVANE_MAX_BODY_BYTES)."),
         QStringLiteral("BYTES")},
        {QStringLiteral("server-api-base"),
         QStringLiteral("Tell clients to use this base URL from now on (SOLVANE_SERVER_API_BASE)."), QStringLiteral("URL")},
    });
    // The test is whether a code is present, not what it is, so --help returns 0 here and does not
    // go on to serve.
    if (const auto exitCode = parse(parser, arguments))
        return *exitCode;
    auto settings = serveSettings(parser);
    if (!settings)
        return 2;
    // Comes before the database and the service so that threads they start inherit the blocked
    // signals. Only the blocking happens here; the waiting begins once bind() has worked.
    ShutdownSignals shutdown;
    const auto db = openDatabase(settings->databaseUrl, settings->dataDir);
    if (!db)
        return 1;
    // Needs the open database for its query, and has to come before ServerContext, which takes its
    // own copy of the settings: a later change to settings->threads would not reach it.
    if (db->isPostgres() && !settings->threadsGiven)
        settings->threads = postgresWorkers(*db);
    ServerContext context(*db, *settings, systemClock());
    HttpService service(context);
    QString error;
    // Binding apart from run() lets a failure such as a taken port end the command with a message
    // and exit code 1 before anything says the server is listening.
    if (!service.bind(&error)) {
        err() << "solvane-server: " << error << Qt::endl;
        return 1;
    }
    shutdown.onSignal([&service] { service.stop(); });
    RequestLog::message(QStringLiteral("info"), QStringLiteral("database %1").arg(db->config().describe()));
    // Goes to standard output while the log goes to standard error, and is flushed before run()
    // starts, so a program reading the output through a pipe sees it in time.
    out() << "solvane-server listening on " << service.origin() << Qt::endl;
    const bool ok = service.run();
    RequestLog::message(QStringLiteral("info"), QStringLiteral("stopped"));
    return ok ? 0 : 1;
}

int publish(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Publishes a release archive for the update check."));
    addStorageOptions(parser);
    parser.addOptions({
        {QStringLiteral("platform"), QStringLiteral("Platform the archive is for, e.g. windows."), QStringLiteral("P")},
        {QStringLiteral("version-code"), QStringLiteral("Integer version code."), QStringLiteral("N")},
        {QStringLiteral("version-name"), QStringLiteral("Version name shown to readers."), QStringLiteral("V")},
        {QStringLiteral("notes"), QStringLiteral("Release notes."), QStringLiteral("TEXT")},
        {QStringLiteral("mandatory"), QStringLiteral("Readers below this version must update.")},
        {QStringLiteral("sign-key"), QStringLiteral("Sign the archive with this private key (see keygen)."),
         QStringLiteral("FILE")},
        {QStringLiteral("signature"), QStringLiteral("Or store a signature made by `sign` where the key is."),
         QStringLiteral("FILE")},
    });
    parser.addPositionalArgument(QStringLiteral("archive"), QStringLiteral("The release ZIP archive."));
    if (const auto exitCode = parse(parser, arguments))
        return *exitCode;
    const QString code = parser.value(QStringLiteral("version-code"));
    // positionalArguments() still holds the command word: publish app.zip gives two entries, hence
    // the 2 here and at(1) for the archive below. A missing --version-code reads as empty text,
    // which isNumber() refuses, so it needs no isSet(). The signature comes from a key or from a
    // file, so giving both is refused.
    if (parser.positionalArguments().size() != 2 || !parser.isSet(QStringLiteral("platform")) || !isNumber(code, 1)
        || !parser.isSet(QStringLiteral("version-name"))
        || (parser.isSet(QStringLiteral("sign-key")) && parser.isSet(QStringLiteral("signature")))) {
        err() << "usage: solvane-server publish --data-dir DIR --platform P --version-code N --version-name V"
                 " [--notes TEXT] [--mandatory] [--sign-key FILE | --signature FILE] ARCHIVE.zip\n";
        return 2;
    }
    const QString dataDir = setting(parser, QStringLiteral("data-dir"), "SOLVANE_DATA_DIR", ServerSettings::defaultDataDir());
    const auto db = openDatabase(setting(parser, QStringLiteral("database"), "SOLVANE_DATABASE_URL"), dataDir);
    if (!db)
        return 1;
    Release draft;
    draft.platform = parser.value(QStringLiteral("platform"));
    draft.versionCode = code.toLongLong();
    draft.versionName = parser.value(QStringLiteral("version-name"));
    draft.notes = parser.value(QStringLiteral("notes"));
    draft.mandatory = parser.isSet(QStringLiteral("mandatory"));
    try {
        // Declared outside the if so that the pointer handed to publish() stays valid during the
        // call. With --sign-key that pointer is set; with --signature draft.signature is filled
        // instead; with neither the pointer is null and the draft has no signature.
        std::optional<ReleaseSigning::Signer> signer;
        if (parser.isSet(QStringLiteral("sign-key")))
            signer.emplace(ReleaseSigning::Signer::load(parser.value(QStringLiteral("sign-key"))));
        if (parser.isSet(QStringLiteral("signature")))
            draft.signature = ReleaseSigning::readSignature(parser.value(QStringLiteral("signature")));
        const Release release = ReleaseStore(*db, dataDir, systemClock())
                                    .publish(draft, parser.positionalArguments().at(1), signer ? &*signer : nullptr);
        out() << "published " << release.platform << ' ' << release.versionName << " (" << release.versionCode << "), "
              << release.sizeBytes << " bytes, sha256 " << release.sha256 << Qt::endl;
        if (signer)
            out() << "signed with the key whose public half is " << signer->publicKeyBase64() << Qt::endl;
        else if (release.signature.isEmpty())
            out() << "not signed: programs built with a release key will refuse it" << Qt::endl;
        return 0;
    } catch (const std::exception &failure) {
        err() << "solvane-server: " << failure.what() << Qt::endl;
        return 1;
    }
}

// Takes no storage options and opens no database, so it can run on a machine that holds none of
// the server's data.
int keygen(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a key pair for signing release archives."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for solvane-release.key and .pub."), QStringLiteral("DIR")});
    if (const auto exitCode = parse(parser, arguments))
        return *exitCode;
    if (!parser.isSet(QStringLiteral("out"))) {
        err() << "usage: solvane-server keygen --out DIR\n";
        return 2;
    }
    try {
        const ReleaseSigning::KeyFiles files = ReleaseSigning::generate(parser.value(QStringLiteral("out")));
        out() << "private key " << files.privateKey << " (keep it off the server; only publish needs it)\n"
              << "public key  " << files.publicKey << '\n'
              << "build the program with -DSOLVANE_UPDATE_PUBLIC_KEYS=" << files.publicKeyBase64 << Qt::endl;
        return 0;
    } catch (const std::exception &failure) {
        err() << "solvane-server: " << failure.what() << Qt::endl;
        return 1;
    }
}

// Signs an archive where the private key is, so that it never needs to reach the
// server: publish then takes the signature file.
int sign(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Signs a release archive; writes ARCHIVE.sig for publish --signature."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("sign-key"), QStringLiteral("The private key (see keygen)."), QStringLiteral("FILE")});
    parser.addPositionalArgument(QStringLiteral("archive"), QStringLiteral("The release ZIP archive."));
    if (const auto exitCode = parse(parser, arguments))
        return *exitCode;
    if (parser.positionalArguments().size() != 2 || !parser.isSet(QStringLiteral("sign-key"))) {
        err() << "usage: solvane-server sign --sign-key FILE ARCHIVE.zip\n";
        return 2;
    }
    const QString archive = parser.positionalArguments().at(1);
    try {
        ReleaseSigning::Signer signer = ReleaseSigning::Signer::load(parser.value(QStringLiteral("sign-key")));
        const QString signature = signer.signFile(archive);
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
        // leaves an earlier signature file as it was. The steps below stop at the first failure,
        // so commit() is not reached after a short write. For app.zip the result is app.zip.sig.
        QSaveFile file(archive + QStringLiteral(".sig"));
        const QByteArray line = signature.toLatin1() + '\n';
        if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.commit())
            throw PublishError(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()).toStdString());
        out() << "signature " << file.fileName() << " (key " << signer.publicKeyBase64() << ")" << Qt::endl;
        return 0;
    } catch (const std::exception &failure) {
        err() << "solvane-server: " << failure.what() << Qt::endl;
        return 1;
    }
}

int link(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Joins the accounts of one reader's devices into one."));
    addStorageOptions(parser);
    parser.addPositionalArgument(QStringLiteral("device_id"), QStringLiteral("Two or more device identities."),
                                 QStringLiteral("DEVICE_ID DEVICE_ID…"));
    if (const auto exitCode = parse(parser, arguments))
        return *exitCode;
    // Drops the command word, so link A B passes on A and B. Their number is not checked here; an
    // exception from link() becomes the message and exit code 1.
    const QStringList devices = parser.positionalArguments().mid(1);
    const QString dataDir = setting(parser, QStringLiteral("data-dir"), "SOLVANE_DATA_DIR", ServerSettings::defaultDataDir());
    const auto db = openDatabase(setting(parser, QStringLiteral("database"), "SOLVANE_DATABASE_URL"), dataDir);
    if (!db)
        return 1;
    try {
        const qint64 account = AccountLinker(*db, systemClock()).link(devices);
        out() << "linked " << devices.size() << " devices into account " << account << Qt::endl;
        return 0;
    } catch (const std::exception &failure) {
        err() << "solvane-server: " << failure.what() << Qt::endl;
        return 1;
    }
}

int devices(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lists the devices that logged in last, newest first."));
    addStorageOptions(parser);
    parser.addOption({QStringLiteral("limit"), QStringLiteral("How many (default 20)."), QStringLiteral("N"),
                      QStringLiteral("20")});
    if (const auto exitCode = parse(parser, arguments))
        return *exitCode;
    const QString limit = parser.value(QStringLiteral("limit"));
    if (!isNumber(limit, 1)) {
        err() << "solvane-server: --limit must be a positive number\n";
        return 2;
    }
    const QString dataDir = setting(parser, QStringLiteral("data-dir"), "SOLVANE_DATA_DIR", ServerSettings::defaultDataDir());
    const auto db = openDatabase(setting(parser, QStringLiteral("database"), "SOLVANE_DATABASE_URL"), dataDir);
    if (!db)
        return 1;
    for (const DeviceRecord &device : AccountStore(*db, systemClock()).recentDevices(limit.toInt())) {
        // Shown in the machine's local time without an offset, whereas the request log writes UTC.
        out() << QDateTime::fromMSecsSinceEpoch(device.lastLoginMs).toString(Qt::ISODate) << "  account "
              << device.accountId << "  " << device.deviceId << '\n';
    }
    // The rows end in a plain '\n', which spares a flush per device; this pushes out what is still
    // buffered before the command returns.
    out().flush();
    return 0;
}

} // namespace

namespace ServerCommands {

// The command word has to come right after the program name. value(1) is empty when there is none,
// and that, a flag or an unknown word all lead to serve(): solvane-server --port 9000 serves on
// port 9000. The list is passed on whole because QCommandLineParser itself skips the program name
// in entry 0.
int run(const QStringList &arguments)
{
    const QString command = arguments.value(1);
    if (command == QLatin1String("publish"))
        return publish(arguments);
    if (command == QLatin1String("keygen"))
        return keygen(arguments);
    if (command == QLatin1String("sign"))
        return sign(arguments);
    if (command == QLatin1String("link"))
        return link(arguments);
    if (command == QLatin1String("devices"))
        return devices(arguments);
    return serve(arguments);
}

} // namespace ServerCommands
