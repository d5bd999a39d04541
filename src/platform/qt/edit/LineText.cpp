#include "platform/qt/edit/LineText.h"

#include "platform/LongTextLength.h"
#include "platform/qt/Memory.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Clusters are found in this many characters either side of the cursor, which take in the whole
// of a text the box leaves to Qt's display; a longer run of combining marks is stepped over in
// parts of this length.
constexpr qsizetype ClusterWindow = LongTextLength;
// Words, and the first strong character that gives a line its direction, are looked for this
// far from the cursor: a move in a text of megabytes without a blank stops after this many.
constexpr qsizetype WordWindow = 65536;

bool IsBlank(QChar c) {
    return TLineText::Displayed(c).isSpace();
}

// The characters that end a word for Qt's line edit besides blanks.
bool IsWordSeparator(QChar c) {
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

} // namespace

QChar TLineText::Displayed(QChar c) {
    const bool blank = (c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
                       c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter;
    return blank ? QChar(u' ') : c;
}

QString TLineText::Displayed(QString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](QChar c) { return Displayed(c); });
    return text;
}

QString TLineText::SelectedText() const {
    return HasSelection() ? Text.mid(SelectionStart, SelectionEnd - SelectionStart) : QString();
}

void TLineText::Forget() {
    FHistory.clear();
    FUndoState = 0;
    FSeparator = false;
}

void TLineText::Insert(const QString& text) {
    RemoveSelectedText();
    InsertRun(text);
}

void TLineText::Paste(const QString& text) {
    if (text.isEmpty() && !HasSelection())
        return;
    Separate();
    Insert(text);
    Separate();
}

void TLineText::Backspace() {
    if (HasSelection()) {
        RemoveSelectedText();
    } else if (Cursor > 0) {
        --Cursor;
        if (Cursor > 0 && Text.at(Cursor).isLowSurrogate() &&
            Text.at(Cursor - 1).isHighSurrogate()) {
            DeleteOne(true);
            --Cursor;
        }
        DeleteOne(true);
    }
}

void TLineText::Delete() {
    if (HasSelection()) {
        RemoveSelectedText();
        return;
    }
    for (qsizetype n = NextCharacter(Cursor) - Cursor; n > 0; --n)
        DeleteOne(false);
}

void TLineText::RemoveSelection() {
    RemoveSelectedText();
    Separate();
}

// Qt's rule: an undo goes back over records of one kind, and over removals of a selection
// together with what came before them, down to a change of kind.
void TLineText::Undo() {
    if (!CanUndo())
        return;
    Deselect();
    while (FUndoState > 0) {
        const TRecord& record = FHistory[--FUndoState];
        switch (record.Kind) {
        case Separator:
            continue;
        case Inserted:
            Change(record.First, Text.mid(record.First, record.Run.size()), {});
            Cursor = record.First;
            break;
        case Selection:
            SelectionStart = record.SelectionStart;
            SelectionEnd = record.SelectionEnd;
            Cursor = record.Cursor;
            break;
        case Removed:
        case RemovedSelection:
            Change(record.First, {}, record.Run);
            Cursor = record.Last() + 1;
            break;
        case Deleted:
        case DeletedSelection:
            Change(record.First, {}, record.Run);
            Cursor = record.Last();
            break;
        }
        if (FUndoState == 0)
            break;
        const TKind next = FHistory[FUndoState - 1].Kind;
        if (next != record.Kind && next < RemovedSelection &&
            (record.Kind < RemovedSelection || next == Separator))
            break;
    }
}

void TLineText::Redo() {
    if (!CanRedo())
        return;
    Deselect();
    while (FUndoState < FHistory.size()) {
        const TRecord& record = FHistory[FUndoState++];
        switch (record.Kind) {
        case Inserted:
            Change(record.First, {}, record.Run);
            Cursor = record.First + record.Run.size();
            break;
        // Qt recorded a move with its cursor past the first character typed after it, which may
        // be past the end of the text a redo ends with: the cursor stays at the end.
        case Separator:
        case Selection:
            SelectionStart = record.SelectionStart;
            SelectionEnd = record.SelectionEnd;
            Cursor = std::min(record.Cursor, Text.size());
            break;
        // Qt takes the selection from the record, where a removal made from a selection's start
        // keeps a marker (-1, 1) that is no selection the user made.
        case Removed:
        case Deleted:
        case RemovedSelection:
        case DeletedSelection:
            Change(record.First, record.Run, {});
            Deselect();
            Cursor = record.First;
            break;
        }
        if (FUndoState == FHistory.size())
            break;
        const TKind next = FHistory[FUndoState].Kind;
        if (next != record.Kind && record.Kind < RemovedSelection && next != Separator &&
            (next < RemovedSelection || record.Kind == Separator))
            break;
    }
}

void TLineText::MoveCursor(qsizetype position, bool select) {
    if (position != Cursor)
        Separate();
    if (select) {
        const bool selected = SelectionEnd > SelectionStart;
        const qsizetype anchor = selected && Cursor == SelectionStart ? SelectionEnd
                                 : selected && Cursor == SelectionEnd ? SelectionStart
                                                                      : Cursor;
        SelectionStart = std::min(anchor, position);
        SelectionEnd = std::max(anchor, position);
    } else {
        Deselect();
    }
    Cursor = position;
}

void TLineText::SetSelection(qsizetype start, qsizetype length) {
    if (start < 0 || start > Text.size())
        return;
    if (length > 0) {
        SelectionStart = start;
        SelectionEnd = std::min(start + length, Text.size());
        Cursor = SelectionEnd;
    } else if (length < 0) {
        SelectionStart = std::max<qsizetype>(start + length, 0);
        SelectionEnd = start;
        Cursor = SelectionStart;
    } else {
        Deselect();
        Cursor = start;
    }
}

void TLineText::SelectAll() {
    SelectionStart = SelectionEnd = Cursor = 0;
    MoveCursor(Text.size(), true);
}

void TLineText::SelectWordAt(qsizetype position) {
    const qsizetype next = position + 1 > Text.size() ? position : position + 1;
    const qsizetype start = PreviousWord(next);
    MoveCursor(start, false);
    qsizetype end = NextWord(start);
    while (end > position && Text.at(end - 1).isSpace())
        --end;
    MoveCursor(end, true);
}

qsizetype TLineText::NextCharacter(qsizetype position) const {
    if (position < 0 || position >= Text.size())
        return position;
    const qsizetype end = std::min(Text.size(), position + ClusterWindow);
    const QString part = Displayed(Text.mid(position, end - position));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
    return position + std::max<qsizetype>(finder.toNextBoundary(), 1);
}

qsizetype TLineText::PreviousCharacter(qsizetype position) const {
    if (position <= 0 || position > Text.size())
        return position;
    const qsizetype start = std::max<qsizetype>(0, position - ClusterWindow);
    const QString part = Displayed(Text.mid(start, position - start));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
    finder.toEnd();
    return start + std::min(finder.toPreviousBoundary(), part.size() - 1);
}

// Qt's word moves: over a run of separators, or of other characters up to a blank or a
// separator, and then over blanks.
qsizetype TLineText::NextWord(qsizetype position) const {
    const qsizetype end = std::min(Text.size(), position + WordWindow);
    if (position < 0 || position >= end)
        return position;
    if (IsWordSeparator(Text.at(position))) {
        ++position;
        while (position < end && IsWordSeparator(Text.at(position)))
            ++position;
    } else {
        while (position < end && !IsBlank(Text.at(position)) && !IsWordSeparator(Text.at(position)))
            ++position;
    }
    while (position < end && IsBlank(Text.at(position)))
        ++position;
    return position;
}

qsizetype TLineText::PreviousWord(qsizetype position) const {
    const qsizetype start = std::max<qsizetype>(0, position - WordWindow);
    if (position <= start || position > Text.size())
        return position;
    while (position > start && IsBlank(Text.at(position - 1)))
        --position;
    if (position > start && IsWordSeparator(Text.at(position - 1))) {
        --position;
        while (position > start && IsWordSeparator(Text.at(position - 1)))
            --position;
    } else {
        while (position > start && !IsBlank(Text.at(position - 1)) &&
               !IsWordSeparator(Text.at(position - 1)))
            --position;
    }
    return position;
}

bool TLineText::IsRightToLeft() const {
    return IsRightToLeft(Text);
}

bool TLineText::IsRightToLeft(const QString& text) {
    return QStringView(text).first(std::min(text.size(), WordWindow)).isRightToLeft();
}

// Qt's records of one edit: runs of one kind follow a change of kind after a move of the cursor.
// The record of the move keeps the cursor as Qt's does, which has moved on by the advance.
void TLineText::Add(TRecord record, qsizetype separatorAdvance) {
    FHistory.erase(FHistory.begin() + static_cast<std::ptrdiff_t>(FUndoState), FHistory.end());
    if (FSeparator && FUndoState > 0 && FHistory[FUndoState - 1].Kind != Separator)
        FHistory.push_back(
            {Separator, 0, {}, SelectionStart, SelectionEnd, Cursor + separatorAdvance});
    FSeparator = false;
    FHistory.push_back(std::move(record));
    FUndoState = FHistory.size();
}

void TLineText::InsertRun(const QString& text) {
    if (HasSelection())
        Add({Selection, 0, {}, SelectionStart, SelectionEnd, Cursor});
    if (text.isEmpty())
        return;
    // Qt records each character inserted with the cursor already past it.
    Add({Inserted, Cursor, text, -1, -1, 0}, 1);
    Change(Cursor, {}, text);
    Cursor += text.size();
}

void TLineText::DeleteOne(bool backward) {
    if (Cursor >= Text.size())
        return;
    if (HasSelection())
        Add({Selection, 0, {}, SelectionStart, SelectionEnd, Cursor});
    const QString removed = Text.mid(Cursor, 1);
    Add({backward ? Removed : Deleted, Cursor, removed, -1, -1, 0});
    Change(Cursor, removed, {});
}

// As Qt records it: with the cursor at the selection's start, in two runs whose undo puts the
// cursor back there; otherwise in one.
void TLineText::RemoveSelectedText() {
    if (SelectionStart >= SelectionEnd || SelectionEnd > Text.size())
        return;
    Separate();
    Add({Selection, 0, {}, SelectionStart, SelectionEnd, Cursor});
    if (SelectionStart <= Cursor && Cursor < SelectionEnd) {
        Add({DeletedSelection, SelectionStart,
             Text.mid(SelectionStart, Cursor - SelectionStart + 1), -1, -1, 0});
        if (SelectionEnd - 1 > Cursor)
            Add({DeletedSelection, SelectionStart, Text.mid(Cursor + 1, SelectionEnd - Cursor - 1),
                 -1, -1, 0});
    } else {
        Add({RemovedSelection, SelectionStart,
             Text.mid(SelectionStart, SelectionEnd - SelectionStart), -1, -1, 0});
    }
    Change(SelectionStart, Text.mid(SelectionStart, SelectionEnd - SelectionStart), {});
    if (Cursor > SelectionStart)
        Cursor -= std::min(Cursor, SelectionEnd) - SelectionStart;
    Deselect();
}

// A text held here alone whose room takes the change is changed in place, without a copy of
// megabytes in fresh memory. Otherwise, or when it would fill less than a quarter of its room, it
// is copied, into huge pages for megabytes, with room to grow by a sixteenth, so that typing goes
// on in place.
void TLineText::Change(qsizetype position, const QString& removed, const QString& inserted) {
    const qsizetype size = Text.size() - removed.size() + inserted.size();
    const bool fits = size <= Text.capacity() && size >= Text.capacity() / 4;
    if (fits && Text.isDetached()) {
        Text.replace(position, removed.size(), inserted);
    } else {
        const qsizetype room = size + size / 16;
        QString edited;
        edited.reserve(room);
        PreferHugePages(edited.data(), static_cast<std::size_t>(room) * sizeof(QChar));
        edited.append(QStringView(Text).first(position))
            .append(inserted)
            .append(QStringView(Text).sliced(position + removed.size()));
        Text = std::move(edited);
    }
    Changes.push_back({position, removed, inserted});
}
