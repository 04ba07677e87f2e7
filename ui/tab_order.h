// The controls of a form in the order Tab visits them: the tab stops by their
// number, then the controls that take no focus, in declared order. Both
// layers create and chain the controls in this order.
#pragma once

#include <algorithm>
#include <vector>

#include "ui/forms.h"

namespace kw {

// `form`: a FormDesc or a DeclaredForm.
template <typename Form>
std::vector<const ControlDesc*> inTabOrder(const Form& form) {
    std::vector<const ControlDesc*> order;
    for (const ControlDesc& control : form.controls) order.push_back(&control);
    std::stable_sort(order.begin(), order.end(), [](const ControlDesc* a, const ControlDesc* b) {
        const bool aStops = a->tabOrder >= 0;
        const bool bStops = b->tabOrder >= 0;
        if (aStops != bStops) return aStops;
        return aStops && a->tabOrder < b->tabOrder;
    });
    return order;
}

}  // namespace kw
