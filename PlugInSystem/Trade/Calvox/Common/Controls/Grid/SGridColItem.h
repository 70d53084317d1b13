#pragma once

// One column of a generic grid window: the subclass's own id, the title and the width.
#include <string>

struct SGridColItem {
    int id = 0;
    std::string title;
    int width = 0;
    bool operator==(const SGridColItem&) const = default;
};
