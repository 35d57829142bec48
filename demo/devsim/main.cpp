// devsim: the demo's simulated devices. Opens a temperature sensor, a plant
// panel and a weighing indicator on pseudo-terminals, prints one line per
// device ("temperature /dev/pts/5") and plays them until it is stopped.
#include "devices.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

// Whatever can fail, from parsing the options to opening the ports and writing the paths file, is
// done before the event loop starts, so a bad start ends the process instead of leaving some
// devices running.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated serial devices on pseudo-terminals."));
    cli.addHelpOption();
    QCommandLineOption tempMs(QStringLiteral("temperature-interval"),
                              QStringLiteral("Milliseconds between sensor readings (default 5000)."),
                              QStringLiteral("ms"), QStringLiteral("5000"));
    QCommandLineOption weightMs(QStringLiteral("weight-interval"),
                                QStringLiteral("Milliseconds between weight lines (default 1000)."),
                                QStringLiteral("ms"), QStringLiteral("1000"));
    QCommandLineOption weight(QStringLiteral("weight"), QStringLiteral("Weight in kg (default 24500)."),
                              QStringLiteral("kg"), QStringLiteral("24500"));
    QCommandLineOption reply(QStringLiteral("panel-reply"),
                             QStringLiteral("Hex bytes the panel answers each frame with (default 06)."),
                             QStringLiteral("hex"), QStringLiteral("06"));
    QCommandLineOption pathsFile(QStringLiteral("paths-file"),
                                 QStringLiteral("Also write the device lines to this file."),
                                 QStringLiteral("file"));
    cli.addOptions({tempMs, weightMs, weight, reply, pathsFile});
    // Exits the process itself for --help or an unknown option, so no pseudo-terminal has been
    // opened by then.
    cli.process(app);

    devsim::TemperatureSensor sensor;
    devsim::PlantPanel panel;
    devsim::WeighingIndicator indicator;
    QString error;
    // The || chain stops at the first failure: later devices are not tried, and error keeps the
    // text of the one that failed.
    if (!sensor.open(&error) || !panel.open(&error) || !indicator.open(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    // fromHex skips characters that are not hex digits; the default "06" becomes the single byte
    // 0x06.
    panel.setAutoReply(QByteArray::fromHex(cli.value(reply).toLatin1()));
    // toInt takes whole numbers only, so "24.5" or other unreadable text gives a weight of 0.
    indicator.setWeight(cli.value(weight).toInt());

    const QString lines = QStringLiteral("temperature %1\npanel %2\nindicator %3\n")
                              .arg(sensor.portPath(), panel.portPath(), indicator.portPath());
    std::fputs(qPrintable(lines), stdout);
    // Into a pipe stdout is block-buffered, and exec() does not return while the devices play;
    // without the flush a reading script would wait for the paths.
    std::fflush(stdout);
    if (cli.isSet(pathsFile)) {
        QFile f(cli.value(pathsFile));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(lines.toLocal8Bit()) < 0) {
            std::fprintf(stderr, "devsim: cannot write %s\n", qPrintable(cli.value(pathsFile)));
            return 1;
        }
    }

    // Readings inside the usual asphalt band, so the average moves a little.
    sensor.startPeriodic(qMax(100, cli.value(tempMs).toInt()), {160, 161, 163, 158, 162, 165, 159});
    // The lower bound also catches bad text: "abc" converts to 0 and becomes 50 ms.
    indicator.startPeriodic(qMax(50, cli.value(weightMs).toInt()));
    return app.exec();
}
