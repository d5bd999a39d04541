#pragma once

#include <QRect>
#include <QString>

// What a screen reader's interface needs of a box beyond Qt's line edit's own calls: places as the
// box shows them, and edits the box's own way.
class TReadableEdit {
public:
    // In the box; empty for a character scrolled out of sight or without width.
    virtual QRect CharacterRect(qsizetype offset) const = 0;
    virtual qsizetype OffsetAt(const QPoint& at) const = 0;
    virtual void Replace(qsizetype from, qsizetype to, const QString& with) = 0;

protected:
    ~TReadableEdit() = default;
};
