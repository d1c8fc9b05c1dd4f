#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed set of exclusive choices with a caption, one item index counted
// from 0. ItemChosen is sent only when the user picks another item, never for
// SetItemIndex.
namespace korvane {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    enum class Direction { Vertical, Horizontal };

    RadioGroup(const QString& object_name, const QString& caption, const QStringList& items,
               Direction direction, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);

    QRadioButton* Item(int index) const;
    int ItemCount() const;

signals:
    void ItemChosen(int index);

private:
    QButtonGroup* buttons_;
};

}  // namespace korvane
