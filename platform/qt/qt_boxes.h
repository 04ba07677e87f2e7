// The modal boxes: the quit question and the error box.
#pragma once

#include <string>

#include "ui/forms.h"

namespace kw::qt {

// Modal; the timer keeps ticking in the box's own loop. True for Yes.
bool askQuestion(const QuestionDesc& question);
void showErrorBox(const std::string& text, const std::string& caption);

}  // namespace kw::qt
