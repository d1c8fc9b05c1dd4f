// The main window's part of the program start.
#include <QDebug>
#include <clocale>
#include <system_error>

#include "gui/forms/Main.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/placement_keeper.h"
#include "gui/model/result_folders.h"

namespace korvane {
namespace {

const char* const kDotSeparatorNotice =
    "Note that Korvane use dot as decimal separator on current version.";
constexpr std::string_view kMainFormPlacementKey = "MainForm";

// From here on every number the program reads or writes, in the C library
// and in Qt, uses the dot.
void UseDotDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

QString WithTrailingSeparator(const std::filesystem::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != std::filesystem::path::preferred_separator) {
        text += std::filesystem::path::preferred_separator;
    }
    return QString::fromStdString(text);
}

}  // namespace

void TMainForm::FormCreate(const StartUpContext& context) {
    if (context.system_locale.decimalPoint() == QStringLiteral(",")) {
        dialogs_.Inform(this, kDotSeparatorNotice);
    }
    UseDotDecimalSeparator();

    // Old results must not be mistaken for the next run's.
    const std::filesystem::path program_folder = session_.ProgramFolder();
    try {
        for (const UndeletedFile& file : CleanSpcDir(program_folder)) {
            qWarning().noquote() << "Cannot delete" << QString::fromStdString(file.path.string())
                                 << ":" << QString::fromStdString(file.reason);
        }
    } catch (const FolderListingError& error) {
        ShowError(error.what());
    }

    // The engine works in the program folder and finds its files there.
    std::error_code error;
    std::filesystem::current_path(program_folder, error);
    if (error) {
        ShowError(QString::fromStdString("Cannot make " + program_folder.string() +
                                         " the current folder: " + error.message()));
    }

    session_.StartUp(context.arguments, context.start_folder,
                     [this] { model_.ApplyModeDefaultMEIS(); });
    if (session_.StartUpProblem()) ShowError(QString::fromStdString(*session_.StartUpProblem()));

    temp_dir_ = WithTrailingSeparator(context.temporary_folder);
    SetApplicationTitle(QString::fromStdString(session_.ApplicationTitle(temp_dir_.toStdString())));
    UpdateCaption();
    ShowParameters();
    WriteGeometry();
    placements_.Track(*this, kMainFormPlacementKey);
    model_.MarkSaved();
}

}  // namespace korvane
