/*
 * Builds a complete program folder in a fixed order: directories, configuration files, local
 * tables and installed files first, then the databases and the data derived from them. The
 * DemoFolder result is filled by the database step and read by the batch-record and day-file
 * steps, so these cannot move ahead of it. stations.ini is written whole once and afterwards only
 * extended by later steps. useSerialDevice works on a finished folder and edits its settings in
 * place.
 */
#include "demo/demo_folder.h"
#include "demo/truck_server.h"

#include "app/modules.h"
#include "common/modules.h"
#include "data/local_layouts.h"
#include "demo/batch_records.h"
#include "demo/day_files.h"
#include "demo/demo_images.h"
#include "demo/history_data.h"
#include "demo/sample_data.h"
#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The installation files are compiled in, so the demo needs no source tree.
static void initDemoResources() { Q_INIT_RESOURCE(tavo_demo_install); }

namespace st::demo {

namespace {

using eng::EngineError;

// The configuration records are read by position, so a text has to fill exactly its width in
// bytes, counted in CP949, where a Hangul syllable takes two.
QByteArray field(const QString &text, int width) { return eng::cp949::fit(text, width); }

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
// write throws and leaves the former file as it was.
void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(path), path);
}

// The name is the path below :/install/, such as "schema/tables.txt". Q_INIT_RESOURCE cannot be
// used inside a namespace, hence the global helper; calling it again for each file does no harm.
QByteArray resource(const QString &name)
{
    initDemoResources();
    QFile f(QStringLiteral(":/install/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(eng::ErrFileNotFound, QStringLiteral("설치 파일 %1 이(가) 없습니다").arg(name), name);
    return f.readAll();
}

QString tablePath(const QString &folder, const QString &windowsPath)
{
    return eng::resolvePath(folder, windowsPath);
}

// A missing folder is created and accepted. An existing one must have no entries, hidden and
// system ones included, unless force is set. Force deletes nothing: old files that the later steps
// do not overwrite stay in the folder.
void requireEmptyOrForced(const QString &folder, bool force)
{
    const QDir d(folder);
    if (!d.exists()) {
        if (!QDir().mkpath(folder))
            throw EngineError(eng::ErrFileAccess, QStringLiteral("폴더 %1 을(를) 만들 수 없습니다").arg(folder), folder);
        return;
    }
    if (!force && !d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        throw EngineError(eng::ErrFileAccess,
                          QStringLiteral("폴더 %1 에 이미 파일이 있습니다 (덮어쓰려면 --force)").arg(folder), folder);
}

// etc.dbf: the settings row Com_Ini reads.
void fillEtc(eng::Cursor &t)
{
    t.replace(u"name_tel", QStringLiteral("곰달아스콘(주) 031-356-7700"));
    t.replace(u"edit1", QStringLiteral("Y"));
    t.replace(u"yejung", QStringLiteral("Y"));
    t.replace(u"dong", QStringLiteral("Y"));
    t.replace(u"prt_ini", QString()); // blank: slips through the report layouts
    t.replace(u"mminon", QStringLiteral("150"));
    t.replace(u"mmaxon", QStringLiteral("170"));
    t.replace(u"miniwei", QStringLiteral("20"));
    t.replace(u"com_name", QStringLiteral("출하"));
    t.replace(u"sha_name", QStringLiteral("C"));
}

void fillHoching(eng::Cursor &t)
{
    const HochingTexts h = hochingTexts();
    t.replace(u"출하자", h.shipper);
    t.replace(u"비고1", h.remark);
    t.replace(u"MixOld", h.mixOld);
    t.replace(u"MixNew", h.mixNew);
    t.replace(u"RecycleQty", h.recycleQty);
    t.replace(u"MixRecycle", h.mixRecycle);
    t.replace(u"시멘c", QStringLiteral("한일시멘트"));
    t.replace(u"골재c", QStringLiteral("화성 비봉석산"));
    t.replace(u"잔골c", QStringLiteral("평택 안중"));
    t.replace(u"혼화c", QStringLiteral("대한석회"));
    t.replace(u"기타", QStringLiteral("KS F 2349 가열아스팔트혼합물"));
}

// Creates each local table from its spec with the given number of blank rows. Only record 1
// receives values, and a spec with zero rows leaves an empty table that the fill functions never
// touch.
void makeLocalTables(const QString &folder)
{
    for (const LocalTableSpec &spec : programFolderTables()) {
        const QString path = tablePath(folder, spec.path);
        eng::LocalTable::create(path, spec.fields);
        eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
        for (int i = 0; i < spec.rows; ++i)
            t.appendBlank();
        if (spec.rows > 0) {
            t.go(1);
            // The spec's own values go in first, so fillEtc and fillHoching win where they set the
            // same field.
            for (const auto &[field, value] : spec.firstRow)
                t.replace(field, eng::Value(value));
            // The table is recognised by the end of its path: etc.dbf in either case, HOCHING only
            // in capitals and without an extension.
            if (spec.path.endsWith(QLatin1String("etc.dbf"), Qt::CaseInsensitive))
                fillEtc(t);
            else if (spec.path.endsWith(QLatin1String("HOCHING")))
                fillHoching(t);
        }
        t.close();
    }
    // The slip-management list's own copy, which start-up replaces anyway.
    eng::LocalTable::copyFile(tablePath(folder, QStringLiteral("SEDBF\\IM_SONG.DBF")),
                              tablePath(folder, QStringLiteral("SODBF\\IM_SONG.DBF")));
}

// --- console: the orders waiting in the plant-1 queue on the full day ---
void fillPlant1Queue(const QString &folder)
{
    // The orders overwrite records 1, 2, 3 and so on of the table makeLocalTables created. Nothing
    // is appended here, so the table's spec must provide at least as many rows as there are sample
    // orders.
    eng::LocalTable q(tablePath(folder, QStringLiteral("MADBF\\ch_ip1")), eng::LocalTable::Mode::Exclusive);
    int row = 0;
    for (const QueueOrder &o : sampleQueueOrders()) {
        q.go(++row);
        // bcode, and likewise type, fills two fields with the same value, while bno is fixed at
        // "1" for this plant. The integers are widened to double because the table's numeric
        // values are doubles.
        const QList<QPair<const char16_t *, eng::Value>> fields{
            {u"code", double(o.code)}, {u"cno", o.cno},       {u"name", o.name},     {u"bincar", o.bincar},
            {u"saho", o.saho},         {u"hyun", o.hyun},     {u"bcode", o.bcode},   {u"t_bcode", o.bcode},
            {u"type", o.type},         {u"t_type", o.type},   {u"lube", o.lube},     {u"s_lube", o.sLube},
            {u"bno", QStringLiteral("1")}, {u"hon", double(o.hon)}, {u"u_code", o.uCode}, {u"u_name", o.uName}};
        for (const auto &[field, value] : fields)
            q.replace(field, value);
    }
    q.close();
}
// --- end console ---

void writeInstallFiles(const QString &folder)
{
    const QDir d(folder);
    // This replaces stations.ini completely, so the truck-server settings and the drive mapping
    // must be appended after it.
    writeFileBytes(d.filePath(QStringLiteral("stations.ini")), resource(QStringLiteral("stations.ini")));
    writeFileBytes(d.filePath(QStringLiteral("container.json")), resource(QStringLiteral("container.json")));
    // QSaveFile does not create directories. The schema folder is not in dataFolders(), so it is
    // made here, while print already exists by now.
    d.mkpath(QStringLiteral("schema"));
    writeFileBytes(d.filePath(QStringLiteral("schema/tables.txt")), resource(QStringLiteral("schema/tables.txt")));
    // The report layouts of install/print.
    initDemoResources();
    // The iterator does not descend into subdirectories, so only files directly in print are
    // copied.
    QDirIterator it(QStringLiteral(":/install/print"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        writeFileBytes(d.filePath(QStringLiteral("print/") + it.fileName()), resource(QStringLiteral("print/") + it.fileName()));
    }
    // The stub files of the forms and programs compiled into the station,
    // which the maintenance launcher's file dialog offers.
    registerStationModules();
    writeModuleStubs(folder);
}

} // namespace

// Paths are relative to the program folder. The schema and share folders are not listed, because
// the steps that write into them create them.
QStringList dataFolders()
{
    return {QStringLiteral("MADBF"), QStringLiteral("SODBF"),  QStringLiteral("SEDBF"),  QStringLiteral("YEDBF"),
            QStringLiteral("WADBF"), QStringLiteral("TDBF"),   QStringLiteral("GRDBF"),  QStringLiteral("TEMP"),
            QStringLiteral("TEST"),  QStringLiteral("idx"),    QStringLiteral("print"),  QStringLiteral("SUPER1"),
            QStringLiteral("SUPER2"), QStringLiteral("DAT"),   QStringLiteral("data"),  QStringLiteral("pdf"),
            // the batch-record plant folders and the quality-control side's tables
            QStringLiteral("SUPER1/SDBF"), QStringLiteral("SUPER1/DATA"), QStringLiteral("SUPER2/SDBF"),
            QStringLiteral("SUPER2/DATA"), QStringLiteral("SUPER2/PDATA"), QStringLiteral("QCDBF")};
}

// Builds the record purely by appending, so each width fixes the position of all that follows; the
// numbers beside the lines are 1-based positions. With the defaults the first ten bytes are
// "00001C1" and three blanks.
QByteArray configChuBytes(const ShippingConfig &c)
{
    QByteArray b;
    for (const QString &u : c.comUse)
        b += field(u, 1);
    b += "1C";              // 5 lpt, 6 drv: not used
    b += field(c.bpan, 1);  // 7
    b += "   ";             // 8-10
    // Each block takes 9 bytes, the port digit and 8 of settings, with 3 blanks between blocks: 4
    // * 9 + 3 * 3 = 45 bytes, positions 11 to 55.
    for (int block = 1; block <= 4; ++block) {
        b += QByteArray::number(block); // port digit
        b += "9600 N81";                // speed (5), parity, data bits, stop bits
        if (block < 4)
            b += "   ";
    }
    b += ' ';                     // 56 ram_d
    b += field(c.company, 1);     // 57
    b += field(c.mode, 4);        // 58-61
    b += ' ';                     // 62 as_re
    b += field(c.shaD, 1);        // 63
    b += "  ";                    // 64-65 t_majin
    b += field(c.defDir, 60);     // 66-125
    b += ' ';                     // 126
    // Catches a changed width in debug builds; the check is compiled out when QT_NO_DEBUG is
    // defined.
    Q_ASSERT(b.size() == 126);
    return b;
}

// Has the same positional form as configChuBytes but no port blocks, so the shared fields sit at
// other offsets: bpan is byte 3 here and byte 7 there. The widths add up to 73 through defDir,
// then 15 + 10 + 2 make 100.
QByteArray configVomBytes(const StatusConfig &c)
{
    QByteArray b = "1C";          // 1 lpt, 2 drv
    b += field(c.bpan, 1);        // 3
    b += ' ';                     // 4 ram_d
    b += field(c.company, 1);     // 5
    b += field(c.mode, 4);        // 6-9
    b += ' ';                     // 10 as_re
    b += field(c.shaD, 1);        // 11
    b += "  ";                    // 12-13
    b += field(c.defDir, 60);     // 14-73
    b += field(c.login, 15);      // 74-88
    b += field(QString(), 10);    // 89-98: no password is stored
    b += "  ";                    // 99-100
    Q_ASSERT(b.size() == 100);
    return b;
}

DemoFolder makeProgramFolder(const QString &folderIn, const DemoOptions &o)
{
    // Checked before anything is written, so a refused folder is left unchanged.
    requireEmptyOrForced(folderIn, o.force);
    const QString folder = QFileInfo(folderIn).absoluteFilePath();
    const QDir d(folder);
    for (const QString &sub : dataFolders())
        if (!d.mkpath(sub))
            throw EngineError(eng::ErrFileAccess, QStringLiteral("폴더 %1 을(를) 만들 수 없습니다").arg(d.filePath(sub)));

    // Turning this option off only skips the write: in a forced run over an old folder, an
    // existing config.chu remains.
    if (o.writeConfigChu)
        writeFileBytes(d.filePath(QStringLiteral("config.chu")), configChuBytes(o.chu));
    if (o.writeConfigVom)
        writeFileBytes(d.filePath(QStringLiteral("config.vom")), configVomBytes(o.vom));

    makeLocalTables(folder);
    writeInstallFiles(folder);
    writeFileBytes(d.filePath(QStringLiteral("회사전경.jpg")), plantPictureJpeg());
    writeFileBytes(d.filePath(QStringLiteral("tools.ico")), toolsIcon());

    DemoFolder out;
    out.folder = folder;
    // The day is settled once and handed to each later step, so the databases, truck server and
    // history agree even if midnight passes during the run.
    const QDate day = o.workDay.isValid() ? o.workDay : eng::Clock::instance().today();
    out.workDay = eng::dateText(day);
    const QString schemaText = QString::fromUtf8(resource(QStringLiteral("schema/tables.txt")));
    // Fills out with the schedules, the slips and batchDay, which the batch-record and day-file
    // steps below depend on.
    fillDatabases(folder, schemaText, day, o.day == DemoOptions::Day::Full, out);
    // The truck server's stand-in.
    {
        // The block closes the file, and so flushes it, before the next steps run; writeDayFiles
        // later appends to the same file.
        QFile ini(d.filePath(QStringLiteral("stations.ini")));
        if (!ini.open(QIODevice::Append))
            throw EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(ini.fileName()));
        ini.write(truckServerSettings().toUtf8());
    }
    fillTruckServer(folder, schemaText, day, o.day == DemoOptions::Day::Full);
    makeBatchRecordData(folder, out);
    writeDayFiles(folder, out);
    if (o.day == DemoOptions::Day::Full)
        fillPlant1Queue(folder);
    // With zero or fewer days no history is made and the counts stay 0.
    if (o.historyDays > 0) {
        const HistoryCounts h = fillHistory(folder, schemaText, day, o.historyDays);
        out.historyDays = h.days;
        out.historySchedules = h.schedules;
        out.historySlips = h.slips;
        out.historyRuns = h.runs;
    }
    return out;
}

// Rewrites the port's line in stations.ini and then, if asked, the in-use byte in config.chu. Both
// arguments are checked before either file is touched.
void useSerialDevice(const QString &folder, int block, const QString &device, bool inUse)
{
    if (block < 1 || block > 4)
        throw EngineError(eng::ErrSettings, QStringLiteral("직렬 블록 %1 은(는) 1 에서 4 사이여야 합니다").arg(block));
    // The settings file is line-based, so a newline in the device path would start another
    // setting.
    if (device.contains(QLatin1Char('\n')) || device.trimmed().isEmpty())
        throw EngineError(eng::ErrSettings, QStringLiteral("장치 경로가 올바르지 않습니다: %1").arg(device));
    const QDir d(folder);
    const QString ini = d.filePath(QStringLiteral("stations.ini"));
    QFile in(ini);
    if (!in.open(QIODevice::ReadOnly))
        throw EngineError(eng::ErrFileNotFound, QStringLiteral("%1 이(가) 없습니다").arg(ini), ini);
    const QString key = QStringLiteral("serial.%1").arg(block);
    QStringList lines;
    // Drops each line whose text before the first "=" is the key, ignoring case. For block 2,
    // "Serial.2 = x" goes, but "# serial.2 = x" stays because its key part starts with "#".
    for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        const QString k = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (k.compare(key, Qt::CaseInsensitive) != 0)
            lines << line;
    }
    in.close();
    // Trailing empty lines are removed and the empty string added below gives one final newline,
    // so repeated calls do not pile up blank lines.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines << QStringLiteral("%1 = %2").arg(key, device.trimmed()) << QString();
    writeFileBytes(ini, lines.join(QLatin1Char('\n')).toUtf8());
    // With inUse false the flag in config.chu is left as it is, not cleared.
    if (!inUse)
        return;

    const QString chuPath = d.filePath(QStringLiteral("config.chu"));
    QFile chu(chuPath);
    // If config.chu cannot be opened, the default record takes its place.
    QByteArray bytes = chu.open(QIODevice::ReadOnly) ? chu.readAll() : configChuBytes();
    chu.close();
    // A short record is padded with blanks to its full length; a longer one keeps its extra bytes.
    if (bytes.size() < 126)
        bytes = bytes.leftJustified(126, ' ');
    // The four in-use flags are the first bytes of the record, so block 3 is bytes[2].
    bytes[block - 1] = '1';
    writeFileBytes(chuPath, bytes);
}

} // namespace st::demo
