#include "textinput/text_line_editor.h"

#include <algorithm>
#include <cstddef>

#include "format/text_cuts.h"
#include "base/encoding.h"
#include "base/fatal_error.h"
#include "platform/keys.h"
#include "base/sjis.h"
#include "textinput/sjis_field.h"

namespace mabu {
namespace {

constexpr int kEditColour = 3;
constexpr int kDoneColour = 7;
// Reverse video sets the composition apart from the text it will join.
constexpr int kPreeditColour = kEditColour + 8;

bool endsEditing(const std::string& key) {
    return key == keys::kReturn || key == keys::kEscape || key == keys::kUp ||
           key == keys::kDown || key == keys::kPageUp || key == keys::kPageDown;
}

// The composition as Shift-JIS; characters without a form are left out, as
// they would be when committed.
std::string preeditSjis(const std::string& utf8) {
    std::string out;
    for (const std::string& k : typedKeys(utf8).keys) out += k;
    return out;
}

class LineEditor {
public:
    LineEditor(Machine& machine, std::string_view text, int width)
        : machine_(machine), layer_(machine.text()), row_(layer_.cursorRow()),
          column_(layer_.cursorColumn()), width_(static_cast<std::size_t>(width)),
          buffer_(blankField(text, width_)) {}

    EditResult run() {
        layer_.setColour(kEditColour);
        for (;;) {
            settle();
            show();
            std::string key;
            try {
                key = readKey();
            } catch (const QuitRequested&) {
                buffer_.resize(trimmedLength(buffer_));
                throw EditInterrupted(std::move(buffer_));
            }
            if (endsEditing(key)) return finish(std::move(key));
            act(key);
        }
    }

private:
    // Keeps the cursor on a character of the field and the buffer at its width.
    void settle() {
        if (buffer_.size() < width_) buffer_.resize(width_, ' ');
        const std::size_t last = lastCharStartBefore(buffer_, width_);
        if (cursor_ + 1 >= width_) cursor_ = last;
        // A double-byte character on the last cell has its second half outside.
        if (last + 1 == width_ && isLeadByte(static_cast<unsigned char>(buffer_[last])))
            buffer_.replace(last, charLength(buffer_, last), " ");
        buffer_.resize(width_, ' ');
    }

    void show() {
        if (redrawPending_) {
            const std::size_t from = std::min(previousCursor_, cursor_);
            layer_.locate(row_, column_ + static_cast<int>(from));
            layer_.print(std::string_view(buffer_).substr(from));
            redrawPending_ = false;
        }
        previousCursor_ = cursor_;
        placeCursor();
        layer_.setCursorShape(insertMode_ ? CursorShape::Bar : CursorShape::Block);
        layer_.setCursorVisible(true);
        const int spotColumn = column_ + static_cast<int>(cursor_);
        if (spotColumn != spotColumn_) {
            machine_.setInputSpot(row_, spotColumn);
            spotColumn_ = spotColumn;
        }
    }

    void placeCursor() { layer_.locate(row_, column_ + static_cast<int>(cursor_)); }

    // Polls without serving the events; the composition is shown meanwhile.
    std::string readKey() {
        std::string key = machine_.nextKeyQuietly([this](const std::string& utf8) { showPreedit(utf8); });
        showPreedit({});
        return key;
    }

    // Draws the composition at the cursor, cut at the field's end, over the
    // cells it covers; the field comes back when it changes or ends.
    void showPreedit(const std::string& utf8) {
        if (utf8 == preeditShown_) return;
        const std::string_view rest = std::string_view(buffer_).substr(cursor_);
        if (!preeditShown_.empty()) {
            placeCursor();
            layer_.print(rest);
        }
        if (!utf8.empty()) {
            const std::string sjis = preeditSjis(utf8);
            placeCursor();
            layer_.setColour(kPreeditColour);
            layer_.print(fitCells(sjis, rest.size()));
            layer_.setColour(kEditColour);
        }
        placeCursor();
        preeditShown_ = utf8;
    }

    void act(const std::string& key) {
        if (key == keys::kLeft) {
            cursor_ = cursor_ == 0 ? 0 : lastCharStartBefore(buffer_, cursor_);
        } else if (key == keys::kRight) {
            cursor_ += charLength(buffer_, cursor_);
        } else if (key == keys::kInsert) {
            insertMode_ = !insertMode_;
        } else if (key == keys::kDelete) {
            removeCharAt(cursor_);
        } else if (key == keys::kBackspace) {
            if (cursor_ > 0) cursor_ = lastCharStartBefore(buffer_, cursor_);
            removeCharAt(cursor_);
        } else if (key == keys::kHome) {
            cursor_ = 0;
        } else if (key == keys::kEnd) {
            cursor_ = trimmedLength(buffer_);
        } else if (static_cast<unsigned char>(key[0]) >= 0x20) {
            type(key);
        }
    }

    // Removing one character and appending two spaces keeps at least width
    // bytes whichever width the character had.
    void removeCharAt(std::size_t at) {
        buffer_.erase(at, charLength(buffer_, at));
        buffer_.append(2, ' ');
        redrawPending_ = true;
    }

    void type(const std::string& key) {
        const std::size_t n = charLength(key, 0);
        // A lead byte without its second byte is no character.
        if (n == 1 && isLeadByte(static_cast<unsigned char>(key[0]))) return;
        const std::string_view c = std::string_view(key).substr(0, n);
        if (insertMode_)
            buffer_.insert(cursor_, c);
        else
            buffer_.replace(cursor_, charLength(buffer_, cursor_), c);
        cursor_ += n;
        redrawPending_ = true;
    }

    EditResult finish(std::string key) {
        layer_.setColour(kDoneColour);
        layer_.setCursorVisible(false);
        layer_.locate(row_, column_);
        layer_.print(buffer_);
        buffer_.resize(trimmedLength(buffer_));
        return {std::move(buffer_), std::move(key)};
    }

    Machine& machine_;
    TextLayer& layer_;
    const int row_;
    const int column_;
    const std::size_t width_;
    std::string buffer_;
    std::size_t cursor_ = 0;
    std::size_t previousCursor_ = 0;
    bool insertMode_ = true;
    bool redrawPending_ = true;
    std::string preeditShown_;
    int spotColumn_ = 0;
};

}  // namespace

EditResult editTextLine(ScreenToolkit& toolkit, std::string_view text, int maxBytes) {
    const TextLayer& layer = toolkit.machine.text();
    // A field must hold at least its cursor cell and end by column 79.
    if (maxBytes < 1 || layer.cursorColumn() + maxBytes > kTextColumns)
        throw FatalError(ErrorCode::IllegalFunctionCall);
    return LineEditor(toolkit.machine, text, maxBytes).run();
}

}  // namespace mabu
