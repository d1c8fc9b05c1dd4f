#pragma once

#include <QDialog>
#include <QStringList>

#include "gui/results/exp_merge.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

// "Read Exp Data": the files chosen together in the results window's "Load",
// with their energy range and dose. The user loads them as separate spectra
// or joins them into one output file, which is then loaded as one spectrum.
namespace korvane {

class Dialogs;
class TNDose;

class TReadExpDataForm : public QDialog {
    Q_OBJECT

public:
    enum Column { FileName = 0, MinEng = 1, MaxEng = 2, Dose = 3 };

    TReadExpDataForm(Dialogs& dialogs, TNDose& n_dose, QWidget* parent = nullptr);

    // Opening with several files: "Head Line Skips" takes the settings
    // dialog's current "Head skips", the grid one row per file (ScanExpFile
    // with the settings dialog's dose line and column) and the output file
    // the first file's path followed by ".1d". Returns the header count the
    // last scan detected, which the settings dialog's "Head skips" shows from
    // now on. Throws ExpDataError when a file cannot be read.
    int Fill(const QStringList& files, const QString& head_skips, int dose_line, int dose_column);

    // The grid's rows as texts, top to bottom, and back.
    ExpMergeTable Table() const;
    void SetTable(const ExpMergeTable& table);

    // After the window closed with OK: the merged output file when
    // "Multi File -> One File -> Display" is checked, else every file of the
    // grid, top to bottom.
    QStringList FilesToLoad() const;

    // Handlers.
    void OkButtonClick();
    void OneDataClick();
    void MoveUpClick();
    void MoveDownClick();

    QLineEdit& HeadSkip() { return *HeadSkip_; }
    QTableWidget& ExpFileData() { return *ExpFileData_; }
    QCheckBox& OneData() { return *OneData_; }
    QLineEdit& OutputFile() { return *OutputFile_; }
    QCheckBox& CheckDose() { return *CheckDose_; }

private:
    // The merge and its questions; false when the window must stay open.
    bool MergeIntoOutput(bool normalise, double target_dose);
    void SelectRow(int row);

    Dialogs& dialogs_;
    TNDose& n_dose_;
    QLineEdit* HeadSkip_;
    QTableWidget* ExpFileData_;
    QCheckBox* OneData_;
    QLineEdit* OutputFile_;
    QCheckBox* CheckDose_;
};

}  // namespace korvane
