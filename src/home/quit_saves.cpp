/*
 * Raises a flag for a scope and restores its earlier value unless an exception ends that scope.
 */
#include "home/quit_saves.h"

#include <exception>

namespace mabu {

QuitSaveMark::QuitSaveMark(bool& flag)
    : flag_(flag), before_(flag), exceptions_(std::uncaught_exceptions()) {
    flag_ = true;
}

QuitSaveMark::~QuitSaveMark() {
    // Comparing counts keeps this right even for a mark made while another exception is already
    // unwinding.
    if (std::uncaught_exceptions() == exceptions_) flag_ = before_;
}

}  // namespace mabu
