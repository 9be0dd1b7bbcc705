#pragma once
// Start-up: the program's folder and demo switch from the command line, then the five windows in
// their order (main window, progress dialog, About box, parameter editor, head message window).

#include <QString>
#include <QStringList>
#include <memory>

class ScaleSimulator;
class TAboutBox;
class TMainForm;
class TProgressForm;
class TfrmHeadMessage;
class TfrmPara;

struct TStartupOptions {
    /// The folder of the program's files, ending with "/".
    QString ProgramDir;
    /// Run against the built-in simulated scale.
    bool Demo = false;
};

/// Reads "--dir DIR" (else the environment variable KV8_DIR, else the executable's folder) and
/// "--demo" from arguments (arguments[0] is the program). Throws std::invalid_argument for an
/// unknown argument or "--dir" without a folder.
TStartupOptions ParseStartupOptions(const QStringList &arguments, const QString &environmentDir,
                                    const QString &executableDir);

class TKV8Application {
public:
    /// Starts the simulator when asked (every port name "COM1".."COM9" then leads to it; throws
    /// std::runtime_error when it cannot start) and creates the windows.
    explicit TKV8Application(const TStartupOptions &options);
    ~TKV8Application();

    TMainForm &MainForm() { return *mainForm; }
    TProgressForm &ProgressForm() { return *progressForm; }
    TAboutBox &AboutBox() { return *aboutBox; }
    TfrmPara &frmPara() { return *para; }
    TfrmHeadMessage &frmHeadMessage() { return *headMessage; }
    /// The demo's simulated scale, or null.
    ScaleSimulator *Simulator() { return simulator.get(); }

private:
    std::unique_ptr<ScaleSimulator> simulator;
    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TProgressForm> progressForm;
    std::unique_ptr<TAboutBox> aboutBox;
    std::unique_ptr<TfrmPara> para;
    std::unique_ptr<TfrmHeadMessage> headMessage;
};
