// Installation settings, credentials, ODBC connection strings and DSN
// resolution, named parameters, the schema and the container definition.
#include "serverfixture.h"

#include "engine/datasources.h"
#include "engine/error.h"
#include "engine/odbcdsn.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace eng;

// Checks how the texts of an installation are read: settings, password files, ODBC data sources,
// SQL with named parameters, the table list and the view definitions. Most tests feed a short text
// to a parser and compare the result, or expect an EngineError. initTestCase has to run before the
// DSN tests, because it writes the ODBC files and points the environment at them for the whole
// process. The schema and container tests share the two objects that the fixture loads once from
// the install folder, so a test that changes a container works on its own copy.
class TstServerConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // ODBC files of our own before anything asks odbcinst.
        QVERIFY(m_odbc.isValid());
        QFile ini(m_odbc.filePath(QStringLiteral("odbc.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The first entry has a database name with a semicolon, which must be braced when written
        // out, and a login and password that must not be taken over. The second gives the truck
        // test a DSN that exists.
        ini.write("[tavo출하_A]\nDriver = PostgreSQL Unicode\nServername = db.local\nPort = 5433\nDatabase = ship;ping\n"
                  "UID = someone\nPWD = not-from-here\n\n[plain]\nDriver = /usr/lib/x.so\n");
        ini.close();
        // Left empty on purpose: the folder then has a driver list of its own, and the drivers
        // installed on the machine do not influence the tests.
        QFile inst(m_odbc.filePath(QStringLiteral("odbcinst.ini")));
        QVERIFY(inst.open(QIODevice::WriteOnly));
        inst.close();
        // ODBCINI names a file, while ODBCSYSINI names the folder in which odbcinst.ini is looked
        // up.
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
        qputenv("ODBCSYSINI", m_odbc.path().toLocal8Bit());
    }

    void settingsDefaults()
    {
        // A settings file that does not exist is no error: each value falls back to its default,
        // with paths placed under the given base folder.
        const Settings s = Settings::load(QStringLiteral("/nonexistent/stations.ini"), QStringLiteral("/opt/tavo"));
        QCOMPARE(s.dataSource(QStringLiteral("shipping")).name, QStringLiteral("tavo출하_A"));
        QCOMPARE(s.dataSource(QStringLiteral("sales")).name, QStringLiteral("tavo영업_A"));
        QCOMPARE(s.dataSource(QStringLiteral("shipping")).file, QStringLiteral("/opt/tavo/data/shipping.sqlite"));
        // Ports count from 1 and the devices from 0, so port 1 is ttyS0 and port 3 is ttyS2.
        QCOMPARE(s.serialPort(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(s.serialPort(3), QStringLiteral("/dev/ttyS2"));
        QCOMPARE(s.containerFile(), QStringLiteral("/opt/tavo/container.json"));
        // Unlike shipping and sales, the truck source has no default. Asking for it throws, so
        // callers can test hasDataSource first.
        QVERIFY_THROWS_EXCEPTION(EngineError, s.dataSource(QStringLiteral("truck")));
        QVERIFY(!s.hasDataSource(kTruckRole));
    }

    // The truck server: a source of its own with its own login and password
    // file; the shared ones never serve it.
    void settingsTruckRole()
    {
        const Settings s = Settings::parse(QStringLiteral("login = tavo\ncredentials = /etc/tavo/cred\n"
                                                          "truck.kind = odbc\ntruck.dsn = 차량서버\ntruck.login = standby\n"
                                                          "truck.credentials = secret/truck\n"),
                                           QStringLiteral("/opt/tavo"));
        QVERIFY(s.hasDataSource(kTruckRole));
        const DataSourceSettings t = s.dataSource(kTruckRole);
        // ownLogin marks a source that brings its own login. It is false for shipping below, which
        // uses the shared one.
        QVERIFY(t.ownLogin);
        QCOMPARE(t.login, QStringLiteral("standby"));
        // A relative path is resolved against the base folder, as for the shared credentials, and
        // not against the working directory.
        QCOMPARE(t.credentials, QStringLiteral("/opt/tavo/secret/truck"));
        QCOMPARE(t.dsn, QStringLiteral("차량서버"));
        QCOMPARE(s.login(), QStringLiteral("tavo"));
        QVERIFY(!s.dataSource(QStringLiteral("shipping")).ownLogin);
        // A stand-in file takes no login at all.
        const Settings f = Settings::parse(QStringLiteral("truck.kind = sqlite\ntruck.file = data/truck.sqlite\n"), QStringLiteral("/opt/tavo"));
        QCOMPARE(f.dataSource(kTruckRole).file, QStringLiteral("/opt/tavo/data/truck.sqlite"));
        // The text names no truck login, and the shared login is not filled in for it either.
        QVERIFY(f.dataSource(kTruckRole).login.isEmpty());
    }

    // Its password file is checked like the shared one, when it is first used.
    void truckCredentialsChecked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("truck"));
        QFile cred(path);
        QVERIFY(cred.open(QIODevice::WriteOnly));
        cred.write("password=tr4ck\n");
        cred.close();
        // Mode 0644 lets group and others read the file, which is what must be refused.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        const Settings s = Settings::parse(QStringLiteral("truck.kind = odbc\ntruck.dsn = plain\ntruck.login = standby\ntruck.credentials = ")
                                               + path + u'\n',
                                           dir.path());
        // Creating DataSources checks nothing yet; an error here would escape the try block. The
        // password file is read only when the connection is asked for.
        DataSources data(s, Container());
        try {
            data.connection(kTruckRole);
            QFAIL("opened");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrSettings));
            // The message has to name the mode that is required and must not repeat the password
            // found in the file.
            QVERIFY(e.message().contains(QLatin1String("600")));
            QVERIFY(!e.message().contains(QLatin1String("tr4ck")));
        }
    }

    void settingsValuesAsWritten()
    {
        const Settings s = Settings::parse(QStringLiteral(
            "# comment\n"
            "; comment too\n"
            "shipping.kind = odbc\n"
            "shipping.name = tavo출하_B\n"
            "sales.kind = ODBC\n"
            "sales.connection = Driver={PostgreSQL Unicode};Servername=10.0.0.5;Database=sales;Opt={a;PWD=b}\r\n"
            "login = 출하담당\n"
            "credentials = secret/cred\n"
            "printer = HP LaserJet, 2층;tray 2\n"
            "serial.2 = /dev/ttyUSB1\n"
            "lpt1 = /dev/usb/lp0\n"
            "drive.g = share\\old\n"
            "custom.key =  a\\b,c  \n"),
            QStringLiteral("/opt/tavo"));
        const DataSourceSettings ship = s.dataSource(QStringLiteral("shipping"));
        QCOMPARE(int(ship.kind), int(DataSourceSettings::Kind::Odbc));
        QCOMPARE(ship.dsn, QStringLiteral("tavo출하_B")); // the DSN defaults to the name
        // The carriage return at the end of the line is dropped. PWD=b stands inside the braces of
        // Opt and is part of its value, so the line is not refused as one that carries a password.
        QCOMPARE(s.dataSource(QStringLiteral("sales")).connection,
                 QStringLiteral("Driver={PostgreSQL Unicode};Servername=10.0.0.5;Database=sales;Opt={a;PWD=b}"));
        QCOMPARE(s.login(), QStringLiteral("출하담당"));
        QCOMPARE(s.credentialsFile(), QStringLiteral("/opt/tavo/secret/cred"));
        // A semicolon starts a comment only at the beginning of a line; here it is part of the
        // printer name, as is the comma.
        QCOMPARE(s.printer(), QStringLiteral("HP LaserJet, 2층;tray 2"));
        QCOMPARE(s.serialPort(2), QStringLiteral("/dev/ttyUSB1"));
        // Setting port 2 leaves the other ports at their defaults.
        QCOMPARE(s.serialPort(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(s.lpt1(), QStringLiteral("/dev/usb/lp0"));
        // The key drive.g is stored under the capital letter. The backslash is kept as an ordinary
        // character, and the relative path goes under the base folder.
        QCOMPARE(s.drives().value(QLatin1Char('G')), QStringLiteral("/opt/tavo/share\\old"));
        // Keys are found whatever their case. Blanks around the value are cut, while the backslash
        // and comma inside it stay.
        QCOMPARE(s.value(QStringLiteral("CUSTOM.KEY")), QStringLiteral("a\\b,c"));
    }

    void settingsRefused_data()
    {
        QTest::addColumn<QString>("text");
        // The secret that must not appear in the error. It is empty for rows that are refused for
        // another reason.
        QTest::addColumn<QString>("mustNotShow");
        QTest::newRow("password") << QStringLiteral("login = x\npassword = hunter2;x\n") << QStringLiteral("hunter2");
        QTest::newRow("source pwd") << QStringLiteral("shipping.pwd = hunter2\n") << QStringLiteral("hunter2");
        // A password inside a connection text would be dropped without a word.
        QTest::newRow("PWD in a connection") << QStringLiteral("shipping.kind = odbc\nshipping.connection = Driver=x;Servername=h;PWD=hunter2\n")
                                             << QStringLiteral("hunter2");
        // Inside braces a semicolon does not end the value and }} stands for one brace, so the
        // password here is hun;ter2}x. Cutting the text at the first semicolon would miss part of
        // it.
        QTest::newRow("braced Password in a connection")
            << QStringLiteral("sales.connection = Driver={PostgreSQL Unicode};Password={hun;ter2}}x}\n") << QStringLiteral("hun;ter2");
        // The key is recognised in lower case and with blanks around it, also as the first part of
        // the text.
        QTest::newRow("pwd with blanks first in a connection") << QStringLiteral("sales.connection =  pwd = hunter2 ;Driver=x\n")
                                                               << QStringLiteral("hunter2");
        QTest::newRow("truck password") << QStringLiteral("truck.kind = odbc\ntruck.password = hunter2\n") << QStringLiteral("hunter2");
        QTest::newRow("PWD in the truck connection")
            << QStringLiteral("truck.connection = Driver=x;PWD=hunter2\n") << QStringLiteral("hunter2");
        QTest::newRow("a login of its own only for the truck server") << QStringLiteral("shipping.login = x\n") << QString();
        QTest::newRow("kind") << QStringLiteral("sales.kind = mysql\n") << QString();
        QTest::newRow("no equals") << QStringLiteral("shipping.kind sqlite\n") << QString();
        QTest::newRow("unknown source key") << QStringLiteral("shipping.host = x\n") << QString();
        QTest::newRow("serial number") << QStringLiteral("serial.x = /dev/ttyS0\n") << QString();
        QTest::newRow("drive") << QStringLiteral("drive.GG = /x\n") << QString();
    }
    void settingsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, mustNotShow);
        try {
            // The result is not used, as the refusal must come while parsing and not when a value
            // is first asked for.
            Settings::parse(text, QStringLiteral("/opt/tavo"));
            QFAIL("accepted");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrSettings));
            // Each refusal says in which row (행) of the text the bad entry stands.
            QVERIFY(e.message().contains(QStringLiteral("행")));
            if (!mustNotShow.isEmpty()) {
                // The error's statement is checked as well as its message, since both could carry
                // the offending line.
                QVERIFY(!e.message().contains(mustNotShow) && !e.statement().contains(mustNotShow));
                // The password key's own message: where the password belongs.
                QVERIFY2(e.message().contains(QLatin1String("credentials")), qPrintable(e.message()));
            }
        }
    }

    void credentials_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("password");
        // Only the first equals sign separates key and value, and the blank before the line end
        // belongs to the password: "a;b}c=d " is read back with it.
        QTest::newRow("0600") << QByteArray("password=a;b}c=d \n") << 0600 << true << QStringLiteral("a;b}c=d ");
        // A line without a key is taken as the password itself, after comment lines are passed
        // over. A file its owner can only read is accepted too.
        QTest::newRow("0400 bare line") << QByteArray("# comment\nplain}pw\n") << 0400 << true << QStringLiteral("plain}pw");
        // This row and the next two each give one right too many: read for the group, read for
        // others, write for others.
        QTest::newRow("0640") << QByteArray("password=s3cret\n") << 0640 << false << QStringLiteral("s3cret");
        QTest::newRow("0644") << QByteArray("password=s3cret\n") << 0644 << false << QStringLiteral("s3cret");
        QTest::newRow("0602") << QByteArray("password=s3cret\n") << 0602 << false << QStringLiteral("s3cret");
    }
    void credentials()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(bool, accepted);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("credentials"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Set after writing, because the mode of a new file depends on the umask and because a
        // 0400 file could not be opened for writing.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        try {
            const Secret s = readCredentials(path);
            // Reached only if the file was read, so a mode that should be refused fails here.
            QVERIFY(accepted);
            QCOMPARE(s.reveal(), password);
        } catch (const EngineError &e) {
            QVERIFY(!accepted);
            QCOMPARE(e.number(), int(ErrSettings));
            QVERIFY(e.message().contains(QLatin1String("600")));
            QVERIFY(!e.message().contains(password));
        }
        // A missing file is an error and does not count as an empty password.
        QVERIFY_THROWS_EXCEPTION(EngineError, readCredentials(dir.filePath(QStringLiteral("missing"))));
    }

    void connectionStrings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Database" << "tavo" << "Database=tavo";
        QTest::newRow("semicolon") << "Database" << "a;b" << "Database={a;b}";
        // A closing brace inside the value is doubled, as a single one would end it early: a}b is
        // written {a}}b}.
        QTest::newRow("brace") << "Database" << "a}b" << "Database={a}}b}";
        // Without the braces the blanks at the ends could be lost when the text is read.
        QTest::newRow("blank ends") << "Database" << " a " << "Database={ a }";
        // The password is braced even when it holds no special character, unlike the same kind of
        // value under UID or Database.
        QTest::newRow("pwd plain") << "PWD" << "abc" << "PWD={abc}";
        // Only the closing brace is doubled. The opening one, the semicolon and the equals sign
        // need nothing more than the outer braces.
        QTest::newRow("pwd hard") << "PWD" << "pw;x}y{z=1" << "PWD={pw;x}}y{z=1}";
        QTest::newRow("uid plain") << "UID" << "tavo" << "UID=tavo";
        QTest::newRow("uid hard") << "UID" << "ta;vo" << "UID={ta;vo}";
        // A driver given by name is braced, while one given as the path of a library is written as
        // it is.
        QTest::newRow("driver name") << "Driver" << "PostgreSQL Unicode" << "Driver={PostgreSQL Unicode}";
        QTest::newRow("driver path") << "Driver" << "/usr/lib/x.so" << "Driver=/usr/lib/x.so";
    }
    void connectionStrings()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(odbc::connectionString({{key, value}}), written);
    }

    void scrubbing()
    {
        const Secret pw(QStringLiteral("pw;x}y"));
        // The text holds the password twice, once braced with its } doubled and once bare, so
        // replacing the plain form alone would leave the first one readable.
        const QString t = Connection::scrubSecret(
            QStringLiteral("failed: DRIVER=x;UID=tavo;PWD={pw;x}}y};Port=1 password=abc pw;x}y end"), pw);
        // Both spellings begin with pw;x, so one check covers them.
        QVERIFY2(!t.contains(QLatin1String("pw;x")), qPrintable(t));
        // abc is not the secret passed in; it has to go because it follows password=.
        QVERIFY(!t.contains(QLatin1String("abc")));
        QVERIFY(t.contains(QLatin1String("UID=tavo")));
        // The last word comes after the bare password, so finding it shows that the removal does
        // not swallow the rest of the line.
        QVERIFY(t.contains(QLatin1String("end")));
    }

    void dsnResolution()
    {
        // Looked up in the odbc.ini that initTestCase wrote, and returned as a full connection
        // text with the DSN's own entries.
        const QString cs = Connection::dsnConnectionString(QStringLiteral("tavo출하_A"));
        QVERIFY2(cs.contains(QLatin1String("Driver={PostgreSQL Unicode}")), qPrintable(cs));
        QVERIFY(cs.contains(QLatin1String("Servername=db.local")));
        QVERIFY(cs.contains(QLatin1String("Database={ship;ping}")));
        // Login and password of the DSN are not taken over.
        QVERIFY(!cs.contains(QLatin1String("someone")));
        QVERIFY(!cs.contains(QLatin1String("not-from-here")));
        try {
            Connection::dsnConnectionString(QStringLiteral("tavo없음_A"));
            QFAIL("resolved a missing DSN");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrSettings));
            // The error names the DSN that was asked for, so a wrong entry in the settings can be
            // found.
            QVERIFY(e.message().contains(QStringLiteral("tavo없음_A")));
        }
    }

    void namedParameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << "date = ?yydate" << "date = ?" << QStringList{"yydate"};
        QTest::newRow("two") << "date BETWEEN ?S_DATE AND ?E_DATE" << "date BETWEEN ? AND ?" << QStringList{"S_DATE", "E_DATE"};
        QTest::newRow("korean") << "a = ?법인코드" << "a = ?" << QStringList{"법인코드"};
        // A name ends at the first character that cannot belong to it, here the comma and the
        // closing bracket.
        QTest::newRow("call") << "{CALL update_yejung (?yydate,?ccode)}" << "{CALL update_yejung (?,?)}" << QStringList{"yydate", "ccode"};
        // A question mark inside a quoted literal is text, so it stays in the SQL and adds no
        // name.
        QTest::newRow("literal") << "a = '?x' AND b = ?y" << "a = '?x' AND b = ?" << QStringList{"y"};
        // A question mark without a name still gets an entry, an empty one. The list thus keeps
        // one name for each marker, in the same order.
        QTest::newRow("identifier") << "\"c?x\" = ?" << "\"c?x\" = ?" << QStringList{""};
    }
    void namedParameters()
    {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const NamedSql n = parseNamedSql(text);
        QCOMPARE(n.sql, sql);
        QCOMPARE(n.names, names);
    }

    void schemaScriptsAreCurrent_data()
    {
        QTest::addColumn<QString>("file");
        // Held as an int so that the test table needs no type of its own; the test casts it back
        // to SqlDialect.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("database");
        QTest::newRow("sqlite shipping") << "sqlite/shipping.sql" << int(SqlDialect::Sqlite) << "shipping";
        QTest::newRow("sqlite sales") << "sqlite/sales.sql" << int(SqlDialect::Sqlite) << "sales";
        QTest::newRow("pg shipping") << "postgresql/shipping.sql" << int(SqlDialect::Postgresql) << "shipping";
        QTest::newRow("pg sales") << "postgresql/sales.sql" << int(SqlDialect::Postgresql) << "sales";
        QTest::newRow("sqlite truck stand-in") << "sqlite/truck.sql" << int(SqlDialect::Sqlite) << "truck";
        QTest::newRow("pg truck stand-in") << "postgresql/truck.sql" << int(SqlDialect::Postgresql) << "truck";
    }
    void schemaScriptsAreCurrent()
    {
        QFETCH(QString, file);
        QFETCH(int, dialect);
        QFETCH(QString, database);
        QFile f(tst::sourceFile(QStringLiteral("install/schema/") + file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The script in the install folder must equal the one generated from the table list, so a
        // change to the tables needs the scripts written again.
        QVERIFY2(QString::fromUtf8(f.readAll()) == tst::schema().script(SqlDialect(dialect), database),
                 "regenerate with: tavo-schema write install/schema");
    }

    void schemaRecords()
    {
        // Asked for in lower case here and in capitals below: table names are found whatever their
        // case.
        const TableDef *y = tst::schema().table(QStringLiteral("yejung"));
        QVERIFY(y);
        // The 49 columns of the schedule insert, in insert order, then HNO.
        QCOMPARE(y->columns.size(), 50);
        QCOMPARE(y->columns[0].name, QStringLiteral("법인코드"));
        // Positions count from 0, so this is the 39th column. Code that inserts by position
        // depends on this order, and a column added in the middle would shift the ones after it.
        QCOMPARE(y->columns[38].name, QStringLiteral("DATE"));
        QCOMPARE(y->columns[38].type, 'D');
        QCOMPARE(y->columns[48].name, QStringLiteral("ORDER_NO"));
        QCOMPARE(y->columns[48].width, 10);
        const TableDef *s = tst::schema().table(QStringLiteral("SONGJANG"));
        QCOMPARE(s->columns[42].name, QStringLiteral("ORDER_NO")); // the 43 columns of the slip insert first
        for (const char *t : {"YEJUNG", "SONGJANG", "WATOR"}) {
            bool dated = false;
            // It is enough that one index of the table has a date as its first column, which is
            // what a search by day can use.
            for (const QStringList &ix : tst::schema().table(QString::fromUtf8(t))->indexes)
                dated = dated || ix.first().endsWith(QLatin1String("DATE"));
            QVERIFY2(dated, qPrintable(t));
        }
        // The functions are written for PostgreSQL only; the SQLite script must not contain a
        // FUNCTION at all.
        QVERIFY(tst::schema().ddl(SqlDialect::Postgresql, QStringLiteral("shipping")).join(QString()).contains(QLatin1String("FUNCTION update_songjang")));
        QVERIFY(!tst::schema().ddl(SqlDialect::Sqlite, QStringLiteral("shipping")).join(QString()).contains(QLatin1String("FUNCTION")));
    }

    void schemaRefusesBadLines_data()
    {
        QTest::addColumn<QString>("text");
        // A column line needs a table header before it, since it would belong to no table.
        QTest::newRow("no header") << "A C 3\n";
        QTest::newRow("type") << "[shipping T]\nA X 3\n";
        QTest::newRow("width") << "[shipping T]\nA C 0\n";
        // Two decimals in a width of 2 leave no place for the point.
        QTest::newRow("decimals") << "[shipping T]\nA N 2 2\n";
        // The header must give both the database and the table.
        QTest::newRow("header") << "[shipping]\n";
    }
    void schemaRefusesBadLines()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(EngineError, Schema::parse(text));
    }

    void containerViews_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("params");
        // The parameter names in the order in which they stand in the view's condition. A station
        // supplies the values by these names, so renaming one breaks the lookup.
        const QStringList day{"yydate"}, range{"S_DATE", "E_DATE"};
        QTest::newRow("예정") << "예정" << "YEJUNG" << "shipping" << day;
        QTest::newRow("송장") << "송장" << "SONGJANG" << "shipping" << day;
        QTest::newRow("배합") << "배합" << "ZTLM140" << "sales" << QStringList();
        QTest::newRow("차량") << "차량" << "CAR" << "shipping" << QStringList();
        QTest::newRow("송장누계") << "송장누계" << "SONGJANG" << "shipping" << range;
        QTest::newRow("거래") << "거래" << "ZTLM110" << "sales" << QStringList();
        QTest::newRow("현장") << "현장" << "ZTLM165" << "sales" << QStringList();
        QTest::newRow("담당자") << "담당자" << "ZTLM150" << "sales" << QStringList();
        QTest::newRow("골재") << "골재" << "GOLJAE" << "shipping" << QStringList();
        QTest::newRow("시멘") << "시멘" << "SIMENT" << "shipping" << QStringList();
        QTest::newRow("혼화") << "혼화" << "HONHWA" << "shipping" << QStringList();
        QTest::newRow("민수주문서") << "민수주문서" << "K17A" << "sales" << QStringList();
        QTest::newRow("관수주문서") << "관수주문서" << "K18A" << "sales" << QStringList();
        QTest::newRow("물차") << "물차" << "WATOR" << "shipping" << day;
        // The same table as 예정 but without a parameter, so the view is not limited to one day.
        QTest::newRow("전체예정") << "전체예정" << "YEJUNG" << "shipping" << QStringList();
        QTest::newRow("예정누계") << "예정누계" << "YEJUNG" << "shipping" << QStringList{"start_date1", "end_date1"};
        QTest::newRow("t대기차량") << "t대기차량" << "CARWORK" << "truck" << QStringList();
    }
    void containerViews()
    {
        QFETCH(QString, view);
        QFETCH(QString, table);
        QFETCH(QString, source);
        QFETCH(QStringList, params);
        const ViewDef *v = tst::container().view(view);
        // view() returns null for an unknown name, where requireView() throws.
        QVERIFY(v);
        QCOMPARE(v->table, table);
        // The view names a connection, and the container translates that into the role under which
        // the settings list the source.
        QCOMPARE(tst::container().dataSourceOf(v->connection), source);
        QCOMPARE(v->parameterNames(), params);
        QCOMPARE(v->key, QStringLiteral("id"));
        // The view must have as many columns as its table, so a column added to the schema but not
        // to the view shows up here.
        QCOMPARE(v->columns.size(), tst::schema().table(table)->columns.size());
    }

    // The key of a view over another program's table, kept through toJson.
    void containerViewKey()
    {
        const QByteArray json = R"({"connections": {"truck": "truck"}, "views": [
            {"name": "t대기차량", "connection": "truck", "table": "CARWORK", "columns": "*", "key": "carworkid"}]})";
        const Container c = Container::parse(json, tst::schema());
        QCOMPARE(c.requireView(QStringLiteral("t대기차량")).key, QStringLiteral("carworkid"));
        // Writing and reading again must keep the key; if toJson left it out, the view would come
        // back with another one.
        const Container again = Container::parse(c.toJson(), tst::schema());
        QCOMPARE(again.requireView(QStringLiteral("t대기차량")).key, QStringLiteral("carworkid"));
        // The installed container uses id for the same view, so the other key comes only from the
        // text parsed above.
        QCOMPARE(tst::container().requireView(QStringLiteral("t대기차량")).key, QStringLiteral("id"));
    }

    void containerConnectionsAndRunTimeViews()
    {
        // A copy, because the views defined below would otherwise stay in the shared container and
        // change what other tests see.
        Container c = tst::container();
        QCOMPARE(c.name(), QStringLiteral("tavo출하"));
        // Several connection names lead to the same source, so views with different names for it
        // share one database.
        for (const char *n : {"tavo폐기출하_A", "tavo출하", "chul"})
            QCOMPARE(c.dataSourceOf(QString::fromUtf8(n)), QStringLiteral("shipping"));
        QVERIFY_THROWS_EXCEPTION(EngineError, c.dataSourceOf(QStringLiteral("nhndtruck")));
        // Defining a view of an existing name replaces it.
        const int n = c.viewNames().size();
        c.defineView(c.tableView(QStringLiteral("송장누계"), QStringLiteral("tavo폐기출하_A"), QStringLiteral("SONGJANG"),
                                 QStringLiteral("date = ?yydate")));
        // The count stays the same, and the old date range has given way to the single parameter
        // of the new condition.
        QCOMPARE(c.viewNames().size(), n);
        QCOMPARE(c.view(QStringLiteral("송장누계"))->parameterNames(), QStringList{QStringLiteral("yydate")});
        c.defineView(c.tableView(QStringLiteral("임시송장1"), QStringLiteral("chul"), QStringLiteral("SONGJANG")));
        QCOMPARE(c.viewNames().size(), n + 1);
        // A definition is checked when it is made: an unknown connection is refused here, and an
        // unknown table in the next line.
        QVERIFY_THROWS_EXCEPTION(EngineError, c.defineView(c.tableView(QStringLiteral("x"), QStringLiteral("nowhere"), QStringLiteral("CAR"))));
        QVERIFY_THROWS_EXCEPTION(EngineError, c.defineView(c.tableView(QStringLiteral("x"), QStringLiteral("chul"), QStringLiteral("NO_TABLE"))));
        QVERIFY_THROWS_EXCEPTION(EngineError, c.requireView(QStringLiteral("없는뷰")));
        // Written back and read again, the definitions stay the same.
        const Container back = Container::parse(c.toJson(), tst::schema(), QStringLiteral("copy"));
        // Includes the two views defined at run time, so toJson writes the current state and not
        // the one loaded from the file.
        QCOMPARE(back.viewNames(), c.viewNames());
        QCOMPARE(back.view(QStringLiteral("예정"))->fields().size(), 50);
        QCOMPARE(back.view(QStringLiteral("담당자"))->updatable, false);
        QCOMPARE(back.view(QStringLiteral("예정"))->where, c.view(QStringLiteral("예정"))->where);
    }

    void containerRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{ views: ");
        // Apart from the one fault in its name, each of these texts is complete, so the refusal
        // can come only from the table, the column or the connection.
        QTest::newRow("unknown table") << QByteArray(R"({"connections":{"c":"shipping"},"views":[{"name":"v","connection":"c","table":"NOPE"}]})");
        QTest::newRow("unknown column") << QByteArray(R"({"connections":{"c":"shipping"},"views":[{"name":"v","connection":"c","table":"CAR","columns":["NOPE"]}]})");
        QTest::newRow("unknown connection") << QByteArray(R"({"connections":{},"views":[{"name":"v","connection":"c","table":"CAR"}]})");
    }
    void containerRefusesBadFiles()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(EngineError, Container::parse(json, tst::schema(), QStringLiteral("bad")));
    }

private:
    // A member and not a local variable, because the environment points into this folder until the
    // last test has run, and the folder is deleted with the object.
    QTemporaryDir m_odbc;
};

QTEST_GUILESS_MAIN(TstServerConfig)
#include "tst_server_config.moc"
