#pragma once
// The option pages' way of moving a selection: rows wrap at both ends and headings or blanks are stepped
// over.
#include <algorithm>

// The row `change` rows away from `current` among `count` rows. A heading selected from outside (a script)
// with no direction would never be left otherwise, so it moves down to the next row; when no row can be
// selected the search stops after one round.
template <class Unselectable>
int stepSelection(int current, int change, int count, Unselectable unselectable) {
    current = std::clamp(current, 0, count - 1);
    int dir = change == 0 && unselectable(current) ? 1 : change;
    if (dir != 0) {
        int tries = 0;
        do {
            current += dir;
            if (current < 0) current = count - 1;
            if (current >= count) current = 0;
        } while (unselectable(current) && ++tries < count);
    }
    return current;
}
