#include "gui/app/program_start.h"

#include <QDebug>
#include <QLocale>
#include <QString>
#include <clocale>
#include <system_error>

#include "gui/forms/dialogs.h"
#include "gui/forms/start_up_context.h"
#include "gui/model/main_window_model.h"
#include "gui/model/number_text.h"
#include "gui/model/result_folders.h"
#include "gui/model/settings_session.h"

namespace korvane {
namespace {

const char* const kDotSeparatorNotice =
    "Note that Korvane use dot as decimal separator on current version.";

// From here on every number the program reads or writes, in the C library
// and in Qt, uses the dot.
void UseDotDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

}  // namespace

void StartProgram(const StartUpContext& context, MainWindowModel& model, SettingsSession& session,
                  Dialogs& dialogs) {
    // No window is there yet: the messages of the start stand on their own.
    const auto show_error = [&dialogs](const QString& text) { dialogs.ShowError(nullptr, text); };
    if (context.system_locale.decimalPoint() == QStringLiteral(",")) {
        dialogs.Inform(nullptr, kDotSeparatorNotice);
    }
    UseDotDecimalSeparator();

    // Old results must not be mistaken for the next run's.
    const std::filesystem::path program_folder = session.ProgramFolder();
    try {
        for (const UndeletedFile& file : CleanSpcDir(program_folder)) {
            qWarning().noquote() << "Cannot delete" << QString::fromStdString(file.path.string())
                                 << ":" << QString::fromStdString(file.reason);
        }
    } catch (const FolderListingError& error) {
        show_error(error.what());
    }

    // The engine works in the program folder and finds its files there.
    std::error_code error;
    std::filesystem::current_path(program_folder, error);
    if (error) {
        show_error(QString::fromStdString("Cannot make " + program_folder.string() +
                                          " the current folder: " + error.message()));
    }

    session.StartUp(context.arguments, context.start_folder,
                    [&model] { model.ApplyModeDefaultMEIS(); });
    if (session.StartUpProblem()) show_error(QString::fromStdString(*session.StartUpProblem()));

    try {
        model.WriteGeometry();
    } catch (const ValueError& failure) {
        show_error(failure.what());
    }
    model.MarkSaved();
}

}  // namespace korvane
