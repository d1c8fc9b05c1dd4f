#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "gui/model/cross_section_choices.h"
#include "gui/run/r33_listing.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// The Cross Sections window (main window, Tools): the R33 files of a folder
// with their reaction, angle, energy range, units and source, and which
// isotope of the target takes which file.
namespace korvane {

class Dialogs;

struct CrossSectionsWindowPeers {
    // The isotopes the target offers, asked whenever the window shows them.
    std::function<std::vector<TargetIsotope>()> target_isotopes;
    // Where the folder dialog starts when no folder was chosen yet.
    std::function<std::filesystem::path()> start_folder;
};

class TCrossSectionsForm : public QWidget {
    Q_OBJECT

public:
    // `choices` outlives the window.
    TCrossSectionsForm(CrossSectionChoices& choices, Dialogs& dialogs,
                       CrossSectionsWindowPeers peers, QWidget* parent = nullptr);

    // Shown with the target's isotopes and the choices as they are now.
    void Open();

    // Lists the R33 files of the folder; a folder that cannot be read is
    // reported and the list emptied.
    void ShowFolder(const std::filesystem::path& folder);
    // The isotopes and the choices again (the target or the choices changed).
    void ShowChoices();

    // Handlers.
    void FolderClick();
    void AssignClick();
    void AddClick();
    void RemoveClick();

    // The window's parts, for the program and its tests.
    QLineEdit& FolderEdit() { return *folder_edit_; }
    QTableWidget& FileTable() { return *file_table_; }
    QComboBox& IsotopeBox() { return *isotope_box_; }
    QPushButton& AssignButton() { return *assign_button_; }
    QPushButton& AddButton() { return *add_button_; }
    QPushButton& RemoveButton() { return *remove_button_; }
    QListWidget& ChoiceList() { return *choice_list_; }
    const std::vector<R33ListingRow>& Rows() const { return rows_; }

protected:
    // Coming to the front: the target may have changed meanwhile.
    void changeEvent(QEvent* event) override;

private:
    const TargetIsotope* ChosenIsotope() const;
    // The chosen file and isotope when a file may go to the isotope; else
    // null, after saying why.
    const R33ListingRow* ChosenAssignment(const TargetIsotope*& isotope);

    CrossSectionChoices& choices_;
    Dialogs& dialogs_;
    CrossSectionsWindowPeers peers_;
    std::filesystem::path folder_;
    std::vector<R33ListingRow> rows_;
    std::vector<TargetIsotope> isotopes_;

    QLineEdit* folder_edit_ = nullptr;
    QPushButton* folder_button_ = nullptr;
    QTableWidget* file_table_ = nullptr;
    QComboBox* isotope_box_ = nullptr;
    QPushButton* assign_button_ = nullptr;
    QPushButton* add_button_ = nullptr;
    QPushButton* remove_button_ = nullptr;
    QListWidget* choice_list_ = nullptr;
};

}  // namespace korvane
