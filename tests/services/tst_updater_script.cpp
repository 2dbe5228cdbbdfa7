// The updater scripts the program writes. Windows readers run them with Windows
// PowerShell 5.1 on .NET Framework 4.x, which no machine here has: this guard reads
// the script and fails on what that version lacks (the overwrite overloads of
// ZipFile.ExtractToDirectory, PowerShell 7 operators and switches), and on any
// byte that is not plain ASCII or a line end other than LF.
#include "services/updater_launch.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// A slot ending in _data supplies the rows for the test of the same name, so the pair must be
// renamed together. None of the tests starts a script.
class TestUpdaterScript : public QObject
{
    Q_OBJECT

private slots:
    void guardFindsWhatPowerShell51Lacks_data();
    void guardFindsWhatPowerShell51Lacks();
    void scriptsArePlainAsciiWithLf();
    void windowsUpdaterArguments();
    void packagingScriptKeepsToPowerShell51();
    void bothUpdatersRefuseTheSameEntriesFirst_data();
    void bothUpdatersRefuseTheSameEntriesFirst();
};

namespace {

// The script's code with comments and the contents of string literals blanked, so
// that a log message may say "&&" while code may not.
QString codeOnly(const QString &script)
{
    static const QRegularExpression comment(QStringLiteral("(^|\\s)#.*$"), QRegularExpression::MultilineOption);
    static const QRegularExpression literal(QStringLiteral("'[^'\\n]*'|\"[^\"\\n]*\""));
    QString code = script;
    // Literals go first, so that a # inside a string is not taken for a comment that would swallow
    // the code after it. Write-Log 'a # b' && exit becomes Write-Log '' && exit, and the && is
    // still found.
    code.replace(literal, QStringLiteral("''"));
    return code.replace(comment, QString());
}

// Each construct of PowerShell 6+ or .NET Core found in `script`, by name.
QStringList powerShell51Faults(const QByteArray &script)
{
    QStringList faults;
    // Where char is signed, a byte of 0x80 or more is negative and caught by the first half; where
    // it is unsigned, by the second. Tabs, CR and 0x7f are caught as well.
    if (std::any_of(script.begin(), script.end(), [](char c) { return (c < 0x20 && c != '\n') || c > 0x7e; }))
        faults << QStringLiteral("not plain ASCII with LF line ends");
    const QString text = QString::fromLatin1(script);

    // .NET Framework has ExtractToDirectory(source, target[, encoding]) only.
    static const QRegularExpression extract(QStringLiteral("ExtractToDirectory\\s*\\(([^)]*)\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // This reads the raw text, not the blanked code, so a call quoted in a comment or string
    // counts too. The overload is told by its arguments: $zip, $release, $true is caught by the
    // literal, and a call with four parts by its count, while source, target and encoding pass.
    for (auto match = extract.globalMatch(text); match.hasNext();) {
        const QStringList arguments = match.next().captured(1).split(QLatin1Char(','));
        const bool flag = std::any_of(arguments.begin(), arguments.end(), [](const QString &argument) {
            const QString word = argument.trimmed().toLower();
            return word == QLatin1String("$true") || word == QLatin1String("$false");
        });
        if (flag || arguments.size() > 3)
            faults << QStringLiteral("ExtractToDirectory with an overwrite flag");
    }

    const QString code = codeOnly(text);
    // The ternary pattern wants white space on both sides of the ?, no | just before that and no {
    // after it: $ok ? '' : '' matches, | ? { does not.
    static const QList<std::pair<QRegularExpression, QString>> operators = {
        {QRegularExpression(QStringLiteral("&&|\\|\\|")), QStringLiteral("pipeline chain")},
        {QRegularExpression(QStringLiteral("\\?\\?|\\?\\.|\\?\\[")), QStringLiteral("null-coalescing or null-conditional")},
        // "| ? {" is Where-Object, which 5.1 has.
        {QRegularExpression(QStringLiteral("(?<!\\|)\\s\\?\\s(?!\\s*\\{)")), QStringLiteral("ternary")},
        {QRegularExpression(QStringLiteral("-Parallel\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("-Parallel")},
        {QRegularExpression(QStringLiteral("utf8NoBOM"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("utf8NoBOM encoding")},
    };
    for (const auto &[pattern, name] : operators) {
        if (pattern.match(code).hasMatch())
            faults << name;
    }
    return faults;
}

QByteArray windowsScript()
{
    return UpdaterLaunch::forPlatform("windows", "C:/Solvane", "C:/Temp/a.zip", 42, "ab")->scriptText;
}

} // namespace

void TestUpdaterScript::guardFindsWhatPowerShell51Lacks_data()
{
    // Rows with false matter as much as the others: they hold the guard to letting valid 5.1 code
    // through. The first row puts the program's own script under the guard.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("faulty");
    QTest::newRow("the updater the program writes") << windowsScript() << false;
    QTest::newRow("extraction with overwrite (the first updater's line 7)")
        << QByteArray("  [System.IO.Compression.ZipFile]::ExtractToDirectory($zip, $release, $true)\n") << true;
    QTest::newRow("extraction with encoding and overwrite")
        << QByteArray("[IO.Compression.ZipFile]::ExtractToDirectory($z, $d, [Text.Encoding]::UTF8, $true)\n") << true;
    QTest::newRow("extraction without overwrite")
        << QByteArray("[IO.Compression.ZipFile]::ExtractToDirectory($z, $d)\n") << false;
    QTest::newRow("&& chain") << QByteArray("Expand-Archive $z $d && Start-Process $exe\n") << true;
    QTest::newRow("|| chain") << QByteArray("Expand-Archive $z $d || exit 1\n") << true;
    QTest::newRow("ternary") << QByteArray("$name = $ok ? 'a' : 'b'\n") << true;
    QTest::newRow("Where-Object alias") << QByteArray("Get-ChildItem | ? { $_.Length -gt 0 }\n") << false;
    QTest::newRow("null-coalescing") << QByteArray("$dir = $env:TEMP ?? 'C:\\Temp'\n") << true;
    QTest::newRow("null-conditional") << QByteArray("${entry}?.Name\n") << true;
    QTest::newRow("-Parallel") << QByteArray("$files | ForEach-Object -Parallel { Copy-Item $_ $d }\n") << true;
    // Passes only if both steps of codeOnly work: the string becomes '' and the comment line
    // disappears, leaving Write-Log ''.
    QTest::newRow("operators inside strings and comments")
        << QByteArray("Write-Log 'a && b ? c : d'\n# x || y\n") << false;
    QTest::newRow("CRLF line ends") << QByteArray("$a = 1\r\n") << true;
    QTest::newRow("not ASCII") << QByteArray("Write-Log '\xe6\x9b\xb4\xe6\x96\xb0'\n") << true;
}

void TestUpdaterScript::guardFindsWhatPowerShell51Lacks()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, faulty);
    const QStringList faults = powerShell51Faults(script);
    // The two must differ: a faulty script needs a non-empty list, a good one an empty list. The
    // message lists wrongly reported faults and is blank when an expected fault was missed.
    QVERIFY2(faults.isEmpty() != faulty, qPrintable(faults.join(", ")));
}

void TestUpdaterScript::scriptsArePlainAsciiWithLf()
{
    for (const QString platform : {"windows", "linux"}) {
        const QByteArray script = UpdaterLaunch::forPlatform(platform, "/opt/solvane", "/tmp/a.zip", 42, "ab")->scriptText;
        QVERIFY(script.endsWith('\n'));
        QVERIFY2(std::all_of(script.begin(), script.end(), [](char c) { return (c >= 0x20 && c < 0x7f) || c == '\n'; }),
                 qPrintable(platform));
    }
}

void TestUpdaterScript::windowsUpdaterArguments()
{
    // Spaces in both paths and forward slashes as input show that paths are turned to backslashes
    // and that each stays a single argument without added quotes.
    const auto launch = UpdaterLaunch::forPlatform("windows", "C:/Program Files/Solvane", "C:/Temp/a b.zip", 4242,
                                                   "0123abcd");
    QVERIFY(launch);
    QCOMPARE(launch->scriptPath, QString("C:\\Program Files\\Solvane\\updater.ps1"));
    QCOMPARE(launch->program, QString("powershell.exe"));
    // PowerShell hands what follows -File and the script path to the script itself, so its own
    // options must come before -File, and the order of the four values after it is part of the
    // contract with the script.
    QCOMPARE(launch->arguments,
             (QStringList{"-ExecutionPolicy", "Bypass", "-File", "C:\\Program Files\\Solvane\\updater.ps1",
                          "C:\\Program Files\\Solvane", "C:\\Temp\\a b.zip", "4242", "0123abcd"}));
    QVERIFY(!UpdaterLaunch::forPlatform("macos", "/Applications/Solvane", "/tmp/a.zip", 1, "ab"));
}

// scripts/package.ps1 runs on the release machine's Windows PowerShell 5.1 too.
void TestUpdaterScript::packagingScriptKeepsToPowerShell51()
{
    QFile script(QStringLiteral(SOLVANE_PACKAGE_SCRIPT));
    // Opened without QIODevice::Text, which on Windows would turn CRLF into LF and hide it from
    // the byte check.
    QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(script.fileName()));
    const QStringList faults = powerShell51Faults(script.readAll());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
}

// The Linux updater runs for real in tst_update_install; PowerShell does not run here,
// so this keeps the Windows one to the same refusals, made before anything is
// unpacked, and to the same roll-back.
void TestUpdaterScript::bothUpdatersRefuseTheSameEntriesFirst_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("rule");     // what the script must hold
    QTest::addColumn<QString>("checkedAt"); // a check that must come before
    QTest::addColumn<QString>("unpackedAt"); // the first extraction
    // Built from the shared constant, so both scripts must hold the same list, as one alternation
    // anchored to the whole name.
    const QString reserved = QStringLiteral("^(%1)$").arg(QLatin1String(UpdaterLaunch::reservedNames));
    // These markers are exact script text, so rewording a call in either script, even its spacing,
    // means changing them here.
    const QString checkWindows = "Get-RefusedReason $entry";
    const QString unpackWindows = "ExtractToFile(";
    const QString checkLinux = "refused=$(refused_entry";
    const QString unpackLinux = "unzip -o";
    QTest::newRow("Windows: reserved names") << "windows" << reserved << checkWindows << unpackWindows;
    QTest::newRow("Windows: drive letters") << "windows" << "'^[A-Za-z]:'" << checkWindows << unpackWindows;
    QTest::newRow("Windows: links") << "windows" << "-eq 0xA000" << checkWindows << unpackWindows;
    // Here the last two columns hold another order: the target is moved aside before the first
    // copy. The matching Linux row does likewise with mv and cp.
    QTest::newRow("Windows: old files put back") << "windows" << "it was put back as it was" << "[System.IO.File]::Move($target, $aside)" << "[System.IO.File]::Copy(";
    QTest::newRow("Linux: reserved names") << "linux" << reserved << checkLinux << unpackLinux;
    QTest::newRow("Linux: drive letters") << "linux" << "/^[A-Za-z]:/" << checkLinux << unpackLinux;
    QTest::newRow("Linux: links") << "linux" << "grep -q '^l'" << "! has_links" << unpackLinux;
    QTest::newRow("Linux: old files put back") << "linux" << "was put back as it was" << "mv -f \"$release/$file\"" << "cp -P -p";
}

void TestUpdaterScript::bothUpdatersRefuseTheSameEntriesFirst()
{
    QFETCH(QString, platform);
    QFETCH(QString, rule);
    QFETCH(QString, checkedAt);
    QFETCH(QString, unpackedAt);
    const QString script = QString::fromLatin1(
        UpdaterLaunch::forPlatform(platform, "/opt/solvane", "/tmp/a.zip", 42, "ab")->scriptText);
    QVERIFY2(script.contains(rule), qPrintable(rule));
    // Both must be present before their positions are compared: indexOf gives -1 for missing text,
    // and a lost check would then pass as coming first.
    QVERIFY2(script.contains(checkedAt) && script.contains(unpackedAt), qPrintable(checkedAt + " / " + unpackedAt));
    // Positions are those of the first occurrence in the text, not the order of running, so an
    // extraction written above the check fails even inside a function.
    QVERIFY(script.indexOf(checkedAt) < script.indexOf(unpackedAt));
}

QTEST_GUILESS_MAIN(TestUpdaterScript)
#include "tst_updater_script.moc"
