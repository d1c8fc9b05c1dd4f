// Korvane: the desktop program of the ion-beam spectrum simulator.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/app/guarded_application.h"
#include "gui/app/run_screenshots.h"
#include "gui/forms/Main.h"
#include "gui/forms/Target.h"
#include "gui/forms/program_icon.h"
#include "gui/forms/qt_dialogs.h"

namespace {

constexpr int kFailureExitCode = 1;

// "--screenshot FILE": once the windows are up, the main window is saved as a
// picture and the program closes as the user would close it.
// "--screenshot-target FILE" does the same with the target window.
// "--screenshot-run FOLDER" runs the simulation and saves every window of it
// into the folder.
const char* const kScreenshotOption = "--screenshot";
const char* const kTargetScreenshotOption = "--screenshot-target";
const char* const kRunScreenshotOption = "--screenshot-run";
// "--screenshot-measured FILE" (with --screenshot-run): after the run the
// measured spectrum FILE is compared with it (see run_screenshots.h).
const char* const kMeasuredScreenshotOption = "--screenshot-measured";
constexpr int kScreenshotDelay_ms = 500;
constexpr int kScreenshotRunTimeLimit_ms = 600000;

std::optional<QString> TakeScreenshotOption(QStringList& arguments, const char* option) {
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size()) return std::nullopt;
    QString file = arguments.at(at + 1);
    arguments.remove(at, 2);
    return file;
}

korvane::StartUpContext ReadStartUpContext(const QStringList& arguments) {
    korvane::StartUpContext context;
    context.program_file =
        std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
    for (const QString& argument : arguments) context.arguments.push_back(argument.toStdString());
    context.start_folder = std::filesystem::path(QDir::currentPath().toStdString());
    context.temporary_folder = std::filesystem::path(QDir::tempPath().toStdString());
    context.system_locale = QLocale::system();
    return context;
}

}  // namespace

int main(int argc, char* argv[]) {
    korvane::GuardedApplication application(argc, argv);
    QApplication::setApplicationName("Korvane");
    QApplication::setWindowIcon(korvane::ProgramIcon());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const std::optional<QString> screenshot = TakeScreenshotOption(arguments, kScreenshotOption);
    const std::optional<QString> target_screenshot =
        TakeScreenshotOption(arguments, kTargetScreenshotOption);
    const std::optional<QString> run_screenshots =
        TakeScreenshotOption(arguments, kRunScreenshotOption);
    const std::optional<QString> measured_screenshots =
        TakeScreenshotOption(arguments, kMeasuredScreenshotOption);

    korvane::QtDialogs dialogs;
    try {
        korvane::KorvaneApplication korvane(ReadStartUpContext(arguments), dialogs);
        korvane.Show();
        if (target_screenshot) korvane.FormTarget().show();
        if (screenshot || target_screenshot) {
            QTimer::singleShot(kScreenshotDelay_ms, &korvane.MainForm(),
                               [&korvane, &screenshot, &target_screenshot] {
                                   if (screenshot) korvane.MainForm().grab().save(*screenshot);
                                   if (target_screenshot) {
                                       korvane.FormTarget().grab().save(*target_screenshot);
                                   }
                                   korvane.MainForm().close();
                               });
        }
        if (run_screenshots) {
            korvane::ScreenshotRun(korvane, *run_screenshots, kScreenshotRunTimeLimit_ms,
                                   measured_screenshots.value_or(QString()));
        }
        return application.exec();
    } catch (const std::exception& error) {
        korvane::ShowFatalError(QString::fromUtf8(error.what()));
        return kFailureExitCode;
    }
}
