// Resource and control numbers shared by resources.rc and the code.
#pragma once

#define IDI_APP 1
#define IDD_QUESTION 100
#define IDC_QUESTION_ICON 101
#define IDC_QUESTION_TEXT 102
