#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "gui/model/window_placement.h"

// Keeps the width of a window's pane (the target window's left pane) in the
// placement store, so that the next settings file written carries it.
namespace korvane {

class PaneWidthKeeper : public QObject {
    Q_OBJECT

public:
    // Throws std::invalid_argument when `key` carries no pane width.
    PaneWidthKeeper(WindowPlacementStore& store, std::string_view key, QWidget& pane);

    // The width the default settings file gave the pane: kept at once, so
    // that a window never shown keeps its width in the file.
    void Placed(int width_px);

protected:
    // Every new size the pane gets on screen is kept.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlacementStore& store_;
    std::string key_;
    QPointer<QWidget> pane_;
};

}  // namespace korvane
