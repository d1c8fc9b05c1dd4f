#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

#include "gui/model/main_parameters.h"
#include "gui/results/exp_slots.h"

// The results window's exports: the active chart saved as a table or a
// picture ("Save Chart As..."), copied to the clipboard or printed, and the
// result files saved into a folder ("Save All to Dir").
namespace korvane {

class Dialogs;
class TFormGraph;

// The main window's current settings file.
using SettingsFileSource = std::function<std::filesystem::path()>;

class GraphExport : public QObject {
    Q_OBJECT

public:
    // Connects itself to the window's "Save Chart As...", "Save All to Dir",
    // "Print" and "Copy" menu entries. `measured`: the measured spectra's
    // slots, whose energy copies the tables read. `settings_file`: "Save
    // Chart As..." proposes its name without extension and "Save All to
    // Dir" starts in its folder. Everything must outlive the controller.
    GraphExport(TFormGraph& view, const MainParameters& parameters, Dialogs& dialogs,
                const ExpSlots& measured, SettingsFileSource settings_file,
                QObject* parent = nullptr);

    // Writes the active tab's chart to a file, as its extension says: an SVG
    // picture for ".svg", a PDF page for ".pdf", otherwise the CSV table of
    // the tab. False (and a message shown) when it could not be written.
    bool SaveChart(const std::filesystem::path& path);

    void SaveAs1Click();
    // File "Save All to Dir": the useful result files copied into a folder
    // the user chooses, starting at the current settings file's folder.
    void SaveClick();
    void Copy1Click();
    void Print1Click();

private:
    void SaveChartCsv(const std::filesystem::path& path) const;

    TFormGraph& view_;
    const MainParameters& parameters_;
    Dialogs& dialogs_;
    const ExpSlots& measured_;
    SettingsFileSource settings_file_;
    QString save_chart_folder_;  // where "Save Chart As..." starts
};

}  // namespace korvane
