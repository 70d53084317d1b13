#!/usr/bin/env bash
# The layer check itself: on a small tree of its own, each way of writing a wrong include must
# fail it (root-relative, relative to the including file, in angle brackets, and between a
# plug-in's folders against its table), and the same tree with allowed includes only must pass.
set -euo pipefail
check=$1  # tests/CheckLayers.sh

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{Platform,Common/{Utility,Records,Interfaces},Services/Parser,Business/Corvana/{Requests,Base,Session,Extra}} \
         "$tree"/Business/Sablet/{Shared,Plugin,Voting,QueryList} \
         "$tree"/Business/Pentrix/{Shared,ConditionalOrder/Engine,ConditionalOrder/Windows} \
         "$tree"/Business/Dravik/{Requests,Views} "$tree"/Business/Ostavi/{Shared,Transfer,Plugin} \
         "$tree"/Business/Mirelle/{Shared,Suitability,MarketTrade,Plugin}
touch "$tree/Platform/CWnd.h" "$tree/Services/Parser/Split.h" "$tree/Common/Utility/Text.h" \
      "$tree/Common/Records/SRecord.h" "$tree/Common/Interfaces/IThing.h" \
      "$tree/Business/Corvana/Base/CentralLog.h" "$tree/Business/Corvana/Session/Object.h" \
      "$tree/Business/Corvana/Requests/Beside.h" "$tree/Business/Sablet/Shared/State.h" \
      "$tree/Business/Sablet/Plugin/Object.h" "$tree/Business/Sablet/QueryList/List.h" \
      "$tree/Business/Sablet/Voting/View.h" "$tree/Business/Pentrix/Shared/State.h" \
      "$tree/Business/Pentrix/ConditionalOrder/Engine/Store.h" \
      "$tree/Business/Pentrix/ConditionalOrder/Windows/Progress.h" \
      "$tree/Business/Dravik/Requests/Queries.h" "$tree/Business/Dravik/Views/CView.h" \
      "$tree/Business/Ostavi/Shared/Texts.h" "$tree/Business/Ostavi/Transfer/CView.h" \
      "$tree/Business/Ostavi/Plugin/Object.h" "$tree/Business/Mirelle/Shared/IServices.h" \
      "$tree/Business/Mirelle/Suitability/Steps.h" "$tree/Business/Mirelle/MarketTrade/CView.h" \
      "$tree/Business/Mirelle/Plugin/Object.h"
allowed_source='#include "Platform/CWnd.h"
#include "../Utility/Text.h"
#include <string>'
corvana_source='#include "Business/Corvana/Base/CentralLog.h"
#include "../Base/CentralLog.h"
#include "Beside.h"
#include "Services/Parser/Split.h"'
sablet_source='#include "Business/Sablet/Shared/State.h"
#include "../QueryList/List.h"'

status=0
# expect PASS|FAIL WHAT FILE TEXT: the check on the tree with FILE holding TEXT
expect() {
    local want=$1 what=$2 file=$3 text=$4 got
    find "$tree" -name '*.cpp' -delete
    printf '%s\n' "$allowed_source" > "$tree/Common/Utility/Text.cpp"
    printf '%s\n' "$corvana_source" > "$tree/Business/Corvana/Requests/List.cpp"
    printf '%s\n' "$sablet_source" > "$tree/Business/Sablet/Voting/View.cpp"
    printf '%s\n' "$text" > "$tree/$file"
    if output=$(bash "$check" "$tree" 2>&1); then got=PASS; else got=FAIL; fi
    if [[ $got != "$want" ]]; then
        echo "$what: expected $want, got $got"
        [[ -z $output ]] || echo "$output"
        status=1
    fi
}

expect PASS "allowed includes only" Common/Utility/Text.cpp "$allowed_source"
expect FAIL "root-relative include of a higher layer" Common/Utility/Text.cpp '#include "Services/Parser/Split.h"'
expect FAIL "relative include of a higher layer" Common/Utility/Text.cpp '#include "../../Services/Parser/Split.h"'
expect FAIL "relative include through a folder" Common/Utility/Text.cpp \
    '#include "../Utility/../../Services/Parser/Split.h"'
expect FAIL "angle-bracket include of a higher layer" Common/Utility/Text.cpp '#include <Services/Parser/Split.h>'
expect FAIL "Corvana folder against its table" Business/Corvana/Requests/List.cpp \
    '#include "Business/Corvana/Session/Object.h"'
expect FAIL "Corvana folder against its table, relative" Business/Corvana/Requests/List.cpp \
    '#include "../Session/Object.h"'
expect FAIL "Corvana folder against its table, in angle brackets" Business/Corvana/Requests/List.cpp \
    '#include <Business/Corvana/Session/Object.h>'
expect FAIL "Corvana folder missing from the table" Business/Corvana/Extra/New.cpp \
    '#include "Business/Corvana/Base/CentralLog.h"'
# Another plug-in's table: its windows reach the shared state below them, never the object above.
expect FAIL "Sablet window including its plug-in object" Business/Sablet/Voting/View.cpp \
    '#include "Business/Sablet/Plugin/Object.h"'
expect FAIL "Sablet window including its plug-in object, relative" Business/Sablet/Voting/View.cpp \
    '#include "../Plugin/Object.h"'
expect PASS "Sablet object including a window" Business/Sablet/Plugin/Object.cpp \
    '#include "Business/Sablet/Voting/View.h"'
expect FAIL "Sablet shared state including a window" Business/Sablet/Shared/State.cpp \
    '#include "Business/Sablet/QueryList/List.h"'
# Folders inside a folder: the engine stands below the windows beside it.
expect PASS "conditional-order window including the engine" Business/Pentrix/ConditionalOrder/Windows/View.cpp \
    '#include "Business/Pentrix/ConditionalOrder/Engine/Store.h"'
expect FAIL "conditional-order engine including a window" Business/Pentrix/ConditionalOrder/Engine/Store.cpp \
    '#include "Business/Pentrix/ConditionalOrder/Windows/Progress.h"'
expect FAIL "conditional-order engine including a window, relative" Business/Pentrix/ConditionalOrder/Engine/Store.cpp \
    '#include "../Windows/Progress.h"'
expect FAIL "stock plug-in's shared state including the engine" Business/Pentrix/Shared/State.cpp \
    '#include "Business/Pentrix/ConditionalOrder/Engine/Store.h"'
# The new-stock and bank plug-ins: requests and texts below the windows, the object above them.
expect PASS "new-stock window base including its requests" Business/Dravik/Views/CView.cpp \
    '#include "Business/Dravik/Requests/Queries.h"'
expect FAIL "new-stock requests including a window base" Business/Dravik/Requests/Queries.cpp \
    '#include "Business/Dravik/Views/CView.h"'
expect PASS "bank window including the shared texts" Business/Ostavi/Transfer/CView.cpp '#include "../Shared/Texts.h"'
expect FAIL "bank window including its plug-in object" Business/Ostavi/Transfer/CView.cpp \
    '#include "Business/Ostavi/Plugin/Object.h"'
expect FAIL "bank texts including a window, in angle brackets" Business/Ostavi/Shared/Texts.cpp \
    '#include <Business/Ostavi/Transfer/CView.h>'
# The fund plug-in: its windows see the object through the interface below them, never its header.
expect PASS "fund window including the services interface and the steps" Business/Mirelle/MarketTrade/CView.cpp \
    '#include "Business/Mirelle/Shared/IServices.h"
#include "../Suitability/Steps.h"'
expect FAIL "fund window including its plug-in object" Business/Mirelle/MarketTrade/CView.cpp \
    '#include "Business/Mirelle/Plugin/Object.h"'
expect FAIL "fund steps including its plug-in object, relative" Business/Mirelle/Suitability/Steps.cpp \
    '#include "../Plugin/Object.h"'
expect FAIL "fund steps including a window" Business/Mirelle/Suitability/Steps.cpp \
    '#include "Business/Mirelle/MarketTrade/CView.h"'
# Common's folders have a table too: the interfaces stand below the records they name.
expect PASS "Common record including a helper and an interface" Common/Records/SRecord.cpp \
    '#include "Common/Utility/Text.h"
#include "../Interfaces/IThing.h"'
expect FAIL "Common interface including a record" Common/Interfaces/IThing.cpp '#include "Common/Records/SRecord.h"'
expect FAIL "Common interface including a record, relative" Common/Interfaces/IThing.cpp '#include "../Records/SRecord.h"'
expect FAIL "Common helper including a record, in angle brackets" Common/Utility/Text.cpp \
    '#include <Common/Records/SRecord.h>'
exit $status
