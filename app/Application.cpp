/*
 * Turns the command line into start-up options, then builds the application's windows and tears
 * them down in a fixed order. ParseStartupOptions settles the program folder and the demo switch.
 * The constructor, in demo mode, starts the simulated scale and points the serial port names at it
 * before any window exists. The windows share the main window's link and the progress dialog, so
 * they are created after those. The destructor undoes this in reverse.
 */
#include "app/Application.h"

#include "app/AboutBox.h"
#include "app/HeadMessageForm.h"
#include "app/MainForm.h"
#include "app/ParaForm.h"
#include "app/ProgressForm.h"
#include "link/CommDevices.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QDir>
#include <stdexcept>

namespace {

QString WithTrailingSlash(const QString &dir)
{
    // absolutePath resolves a relative folder against the current directory, so the options never
    // hold a relative path.
    QString path = QDir(dir).absolutePath();
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

TStartupOptions ParseStartupOptions(const QStringList &arguments, const QString &environmentDir,
                                    const QString &executableDir)
{
    TStartupOptions options;
    // An empty environment value counts as unset, so the executable's folder is used instead.
    QString dir = environmentDir.isEmpty() ? executableDir : environmentDir;
    // The loop starts at 1 because arguments[0] is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--demo")) {
            options.Demo = true;
        } else if (argument == QStringLiteral("--dir")) {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument("--dir needs a folder");
            // The pre-increment consumes the folder, so the loop does not read it again as an
            // argument.
            dir = arguments.at(++i);
        } else if (argument.startsWith(QStringLiteral("--dir="))) {
            // 6 is the length of "--dir=", so "--dir=/data" gives "/data" and "--dir=" gives an
            // empty folder, which the check below refuses.
            dir = argument.mid(6);
        } else {
            throw std::invalid_argument("Unknown argument: " + argument.toStdString() +
                                        "\nUsage: kv8manager [--dir DIR] [--demo]");
        }
    }
    if (dir.isEmpty())
        throw std::invalid_argument("--dir needs a folder");
    options.ProgramDir = WithTrailingSlash(dir);
    return options;
}

TKV8Application::TKV8Application(const TStartupOptions &options)
{
    if (options.Demo) {
        simulator = std::make_unique<ScaleSimulator>();
        // The overrides are installed before any window opens a port, so every port name "COM1" to
        // "COM9" reaches the simulator.
        const QString device = simulator->Start();
        for (int n = 1; n <= 9; ++n)
            CommDevices::SetOverride(QStringLiteral("COM%1").arg(n), device);
    }
    mainForm = std::make_unique<TMainForm>(options.ProgramDir);
    // The progress dialog, parameter editor and head message window all use the main window's
    // link, so the main window must exist first.
    progressForm = std::make_unique<TProgressForm>(mainForm.get(), &mainForm->SLXBusComm1());
    aboutBox = std::make_unique<TAboutBox>();
    para = std::make_unique<TfrmPara>(options.ProgramDir, &mainForm->SLXBusComm1(), progressForm.get());
    headMessage = std::make_unique<TfrmHeadMessage>(&mainForm->SLXBusComm1(), progressForm.get());
    mainForm->SetOtherWindows({progressForm.get(), aboutBox.get(), para.get(), headMessage.get()});
    mainForm->SetDemo(options.Demo);
}

TKV8Application::~TKV8Application()
{
    // The windows go before the simulator, so the link lets go of its port first.
    headMessage.reset();
    // The resets run in the reverse of the creation order, so each window goes before the windows
    // it points to.
    para.reset();
    aboutBox.reset();
    progressForm.reset();
    mainForm.reset();
    if (simulator)
        CommDevices::ClearOverrides();
}
