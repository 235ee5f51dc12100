/*
 * Each call borrows the window's input context through Context and gives it back before returning,
 * so no handle is kept between calls. A null context makes the setters do nothing and isOpen
 * answer false.
 */
#include "platform/win32/imm_input_method.h"

#include <windows.h>
#include <imm.h>

namespace mabu::win32 {
namespace {

// The window's input context for one call, released after it.
class Context {
public:
    explicit Context(HWND window) : window_(window), context_(window ? ImmGetContext(window) : nullptr) {}
    ~Context() {
        // The release needs the same window the context was got from, so both are kept together; a
        // null context has nothing to release.
        if (context_) ImmReleaseContext(window_, context_);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    HIMC get() const { return context_; }

private:
    HWND window_;
    HIMC context_;
};

}  // namespace

void ImmInputMethod::setActive(bool on) {
    const Context context(window_);
    if (context.get()) ImmSetOpenStatus(context.get(), on ? TRUE : FALSE);
}

void ImmInputMethod::placeAt(int x, int y, int lineHeight) {
    const Context context(window_);
    if (!context.get()) return;
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos = {x, y};
    ImmSetCompositionWindow(context.get(), &composition);
    CANDIDATEFORM candidates{};
    candidates.dwIndex = 0;
    candidates.dwStyle = CFS_CANDIDATEPOS;
    // With y 100 and lineHeight 16 the candidates open at y 116, leaving the composed text
    // visible.
    candidates.ptCurrentPos = {x, y + lineHeight};
    ImmSetCandidateWindow(context.get(), &candidates);
}

bool ImmInputMethod::isOpen() const {
    const Context context(window_);
    return context.get() && ImmGetOpenStatus(context.get());
}

}  // namespace mabu::win32
