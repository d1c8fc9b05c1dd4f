#pragma once

#include <QWidget>
#include <filesystem>

class QLineEdit;
class QTableView;

// The density window: the user's list of compound formulas with their
// densities, which replace the rough estimate of a layer whose density is
// not fixed.
namespace korvane {

class DensityList;
class DensityTableModel;

class TDensityForm : public QWidget {
    Q_OBJECT

public:
    explicit TDensityForm(DensityList& list, QWidget* parent = nullptr);

    // The window's part of the program start: the list of the default
    // settings file (an empty list when there is none).
    void FormCreate(const std::filesystem::path& default_file);

    // The list's table: a header, one row per entry and an empty last row.
    QTableView* Table() const { return table_view_; }

private:
    void ShowList();

    // Event handlers.
    void AddToListClick();
    void DeleteClick();
    void CloseClick();

    DensityList& list_;
    DensityTableModel* table_;
    QTableView* table_view_;
    QLineEdit* Composition;
    QLineEdit* Density;
};

}  // namespace korvane
