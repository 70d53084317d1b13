#!/usr/bin/env bash
# The layers of the client, lowest first, and what each may include:
#   Platform            the platform core: Platform only, and no Qt Gui or Widgets header
#   Platform/Widgets    the platform's widget half: Platform
#   Platform/WebEngine  the engine-backed browser control: Platform, Platform/Widgets
#   Common              Interfaces, Request, Messages, Utility: Platform core and Common (no
#                       Controls), no Qt Gui or Widgets header
#   Common/Controls     Platform, Common
#   Services            Platform core, Common (no Controls), Services; no Qt Gui or Widgets
#   Channel             Platform core, Common (no Controls), Services, Channel; no Gui/Widgets
#   Tools               Platform core, Common (no Controls), Services, Tools
#   Host                Platform (the browser control's library too), Common, Host
#   Business/<name>     Platform, Common, Services, its own folder (other plug-ins and the
#                       channel only through the interfaces in Common/Interfaces)
# Inside Common and inside a plug-in that has a table (below) each folder includes only the
# folders it allows, so that no include cycle between its folders can come back.
# An include is checked in every form that compiles: root-relative ("Platform/CWnd.h"),
# relative to the including file ("../../Services/..."), and in angle brackets
# (<Services/...>). A wrong include fails here; the channel library and the settings tool are
# also checked for what they link, and only the program links the web engine.
set -euo pipefail
root=$1        # PlugInSystem/Trade/Calvox
bin=${2:-}     # the build's bin/ folder (optional: the link check)
gui_headers=${3:-}
widget_headers=${4:-}

status=0
fail() {
    echo "$1"
    status=1
}

# The layer of a source path relative to the root, in REPLY (no subshell: this runs per line).
layer_of() {
    case $1 in
        Platform/Widgets/*) REPLY=PlatformWidgets ;;
        Platform/WebEngine/*) REPLY=PlatformWebEngine ;;
        Platform/*) REPLY=Platform ;;
        Common/Controls/*) REPLY=CommonControls ;;
        Common/*) REPLY=Common ;;
        Services/*) REPLY=Services ;;
        Channel/*) REPLY=Channel ;;
        Tools/*) REPLY=Tools ;;
        Host/*) REPLY=Host ;;
        Business/*)
            local rest=${1#Business/}
            REPLY=Business/${rest%%/*}
            ;;
        *) REPLY=Unknown ;;
    esac
}

# Inside a plug-in, and inside Common, each folder includes its own and the folders its table
# lists for it, lowest first; every folder listed must stand above it in the table, so a table
# holds no cycle. A folder is a table's longest entry that begins the path (entries may name a
# folder inside a folder, "ConditionalOrder/Engine"); a folder missing from its table may include
# none of the others. A plug-in without a table is held to the layers alone.
corvana_table=(
    "Base:"
    "Accounts:"
    "Answers:"
    "Logs:"
    "Lookups:"
    "Output:"
    "Dialogs: Lookups Output"
    "Notices:"
    "ServerChoice:"
    "Channel: Base"
    "PricePanel: Dialogs"
    "Requests: Base Accounts Channel Lookups"
    "Downloads: Base Accounts Answers Lookups Requests"
    "TestMenu: Answers Requests"
    "MarketLink: Base"
    "Login: Base Accounts Answers Channel Dialogs Downloads Requests"
    "VoteReminder:"
    "CapitalFlow: Base Dialogs"
    "TradeView: Base Accounts Answers Dialogs Downloads Login MarketLink TestMenu VoteReminder CapitalFlow"
    "Session: Base Accounts Answers Channel Dialogs Downloads Login Logs Lookups MarketLink Notices PricePanel Requests
     ServerChoice TradeView"
    "Export: Session"
)
# The query plug-in: the state its windows share below them, its object and window table above.
sablet_table=(
    "Shared:"
    "QueryList:"
    "WebPage:"
    "FundGoods: Shared QueryList"
    "Password: QueryList"
    "RiskTest: QueryList WebPage"
    "Voting: Shared QueryList WebPage"
    "Plugin: Shared QueryList WebPage FundGoods Password RiskTest Voting"
    "Export: Plugin"
)
# The bond plug-in: the request part below the display helpers and the list window base, the
# holdings list above them, the order, subscription and query windows above those, the object
# and window table above the windows.
lumeno_table=(
    "BondRequest:"
    "Display: BondRequest"
    "Holdings: BondRequest Display"
    "OrderEntry: BondRequest Display Holdings"
    "Subscription: BondRequest Display"
    "QueryLists: BondRequest Display"
    "Plugin: BondRequest Display Holdings OrderEntry Subscription QueryLists"
    "Export: Plugin"
)
# The stock plug-in: the state its windows share at the bottom; the conditional-order engine
# below its lists and the market-data client's link, the editors above those and the windows
# above all; the object and window table on top.
pentrix_table=(
    "Shared:"
    "ConditionalOrder/Engine: Shared"
    "ConditionalOrder/Lists: Shared ConditionalOrder/Engine"
    "ConditionalOrder/ClientLink: Shared ConditionalOrder/Engine"
    "OrderEntry: Shared"
    "ConditionalOrder/Editing: Shared ConditionalOrder/Engine ConditionalOrder/Lists ConditionalOrder/ClientLink OrderEntry"
    "ConditionalOrder/Windows: Shared ConditionalOrder/Engine ConditionalOrder/Lists ConditionalOrder/ClientLink
     ConditionalOrder/Editing OrderEntry"
    "SpecialOrders: Shared OrderEntry"
    "Plugin: Shared ConditionalOrder/Engine ConditionalOrder/Windows OrderEntry SpecialOrders"
    "Export: Plugin"
)
# The new-stock plug-in: its requests, the readers of their answers and the subscription's rules
# at the bottom; the window bases and the list rules above them; the subscription and query
# windows above those; the object and window table on top.
dravik_table=(
    "Requests:"
    "Views: Requests"
    "Subscribe: Requests Views"
    "Queries: Requests Views"
    "Plugin: Requests Views Subscribe Queries"
    "Export: Plugin"
)
# The bank plug-in: the texts and log its windows share at the bottom, the window base above
# them, the transfer and record windows above that, the object and window table on top.
ostavi_table=(
    "Shared:"
    "Views: Shared"
    "Transfer: Shared Views"
    "Records: Shared Views"
    "Plugin: Shared Views Transfer Records"
    "Export: Plugin"
)
# The fund plug-in: the deployment settings and the object as its windows see it
# (IMirelleServices) at the bottom beside the requests and the readers of their answers; the list
# frame and the suitability and signing steps above those, the cancel batch above the lists; the
# windows above all; the object and window table on top.
mirelle_table=(
    "Shared:"
    "FundRequest:"
    "FundList: FundRequest"
    "Suitability: Shared FundRequest"
    "FundCancel: FundRequest FundList"
    "Customer: Shared FundRequest Suitability"
    "EContract: Shared FundRequest FundList Suitability"
    "MarketTrade: Shared FundRequest Suitability"
    "ExchangeTrade: Shared FundRequest Suitability MarketTrade"
    "OTCTrade: Shared FundRequest Suitability"
    "OTCHoldings: Shared FundRequest FundList Suitability"
    "FundPlan: Shared FundRequest FundList FundCancel Suitability"
    "Plugin: Shared FundRequest FundList Suitability FundCancel Customer EContract MarketTrade ExchangeTrade OTCTrade
     OTCHoldings FundPlan"
    "Export: Plugin"
)
declare -A plugin_tables=([Corvana]=corvana_table [Sablet]=sablet_table [Lumeno]=lumeno_table
                          [Pentrix]=pentrix_table [Dravik]=dravik_table [Ostavi]=ostavi_table
                          [Mirelle]=mirelle_table)
# Common: the interfaces between the deliverables at the bottom (they name the records they carry
# and include none), the small helpers above them, the records above those; the request tables,
# the securities' rules and the shared request object above the records; the trade helpers above
# all but the controls, which stand on top.
common_table=(
    "Interfaces:"
    "Messages:"
    "Utility: Interfaces"
    "Records: Interfaces Utility"
    "Request: Utility"
    "Securities: Records"
    "ReqData: Interfaces Records Request Utility"
    "TradeHelpers: Interfaces Messages Utility Records Request Securities ReqData"
    "Controls: Interfaces Messages Utility Records Request Securities ReqData TradeHelpers"
)
# Every table by the folder it holds ("Business/Pentrix", "Common").
declare -A tables=([Common]=common_table)
for plugin in "${!plugin_tables[@]}"; do
    tables[Business/$plugin]=${plugin_tables[$plugin]}
done
declare -A table_below=()   # "area:folder" -> " folders it may include "
declare -A table_folders=() # area -> " its folders "
for area in "${!tables[@]}"; do
    declare -n table=${tables[$area]}
    for entry in "${table[@]}"; do
        folder=${entry%%:*}
        for below in ${entry#*:}; do
            [[ -v table_below[$area:$below] ]] ||
                fail "CheckLayers.sh: $area's $folder may include $below, which is not above it"
        done
        table_below[$area:$folder]=" ${entry#*:} "
        table_folders[$area]+=" $folder "
    done
    unset -n table
done

# The folder of a path inside an area (PATH relative to the area's folder), in REPLY.
folder_in() {  # folder_in AREA PATH
    local best=${2%%/*} folder
    for folder in ${table_folders[$1]}; do
        [[ $2 == "$folder"/* && ${#folder} -gt ${#best} ]] && best=$folder
    done
    REPLY=$best
}

# The area with a table that holds a path ("Business/Pentrix", "Common"), in REPLY; empty when
# the path lies in none.
area_of() {  # area_of PATH
    REPLY=
    local rest
    case $1 in
        Business/*/*)
            rest=${1#Business/}
            REPLY=Business/${rest%%/*}
            ;;
        Common/*) REPLY=Common ;;
    esac
    [[ -n $REPLY && -v tables[$REPLY] ]] || REPLY=
    return 0
}

folder_allowed() {  # folder_allowed FROM_PATH TO_PATH
    area_of "$1"
    local area=$REPLY
    [[ -n $area && $2 == "$area"/* ]] || return 0
    local from=${1#"$area"/} to=${2#"$area"/}
    [[ $from == */* && $to == */* ]] || return 0
    folder_in "$area" "$from"
    from=$REPLY
    folder_in "$area" "$to"
    to=$REPLY
    [[ $from == "$to" ]] && return 0
    [[ -v table_below[$area:$from] ]] || return 1
    [[ ${table_below[$area:$from]//$'\n'/ } == *" $to "* ]]
}

allowed() {  # allowed FROM TO
    local from=$1 to=$2
    [[ $from == "$to" ]] && return 0
    case $from in
        Platform) return 1 ;;
        PlatformWidgets) [[ $to == Platform ]] ;;
        PlatformWebEngine) [[ $to == Platform || $to == PlatformWidgets ]] ;;
        Common) [[ $to == Platform ]] ;;
        CommonControls) [[ $to == Platform || $to == PlatformWidgets || $to == Common ]] ;;
        Services) [[ $to == Platform || $to == Common ]] ;;
        Channel) [[ $to == Platform || $to == Common || $to == Services ]] ;;
        Tools) [[ $to == Platform || $to == Common || $to == Services ]] ;;
        Host) [[ $to == Platform || $to == PlatformWidgets || $to == PlatformWebEngine || $to == Common ||
                 $to == CommonControls ]] ;;
        Business/*) [[ $to == Platform || $to == PlatformWidgets || $to == Common || $to == CommonControls ||
                       $to == Services ]] ;;
        *) return 1 ;;
    esac
}

without_gui() {
    case $1 in
        Platform | Common | Services | Channel | Tools) return 0 ;;
        *) return 1 ;;
    esac
}

is_gui_header() {
    local name=${1#QtGui/}
    name=${name#QtWidgets/}
    [[ $1 == QtGui/* || $1 == QtWidgets/* ]] && return 0
    [[ -n $gui_headers && -e $gui_headers/$name ]] && return 0
    [[ -n $widget_headers && -e $widget_headers/$name ]] && return 0
    return 1
}

# The root-relative path of a name that leaves or names its folder ("../x", "./x", "a/../b"),
# looked up beside the including file as the compiler does, in REPLY; empty when that is not a
# file under the root.
fold_relative() {  # fold_relative FILE NAME
    REPLY=
    local path=${1%/*}/$2
    [[ -e $path ]] || return 0
    REPLY=$(realpath -m --relative-to=. "$path")
    [[ $REPLY == ../* ]] && REPLY=
    return 0
}

check_include() {  # check_include FILE FROM_LAYER TARGET WRITTEN
    local file=$1 from=$2 target=$3 written=$4
    layer_of "$target"
    local to=$REPLY
    if ! allowed "$from" "$to"; then
        fail "$file: $from may not include $written ($to)"
    elif ! folder_allowed "$file" "$target"; then
        fail "$file: this folder of ${from#Business/} may not include $written"
    fi
}

cd "$root"
# One grep over every file: "file:line" for each include line, file by file.
current=
while IFS= read -r entry; do
    file=${entry%%:*}
    line=${entry#*:}
    if [[ $file != "$current" ]]; then
        current=$file
        layer_of "$file"
        from=$REPLY
    fi
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        name=${BASH_REMATCH[1]}
        target=
        if [[ $name == ./* || $name == ../* || $name == */./* || $name == */../* ]]; then
            fold_relative "$file" "$name"
            target=$REPLY
        elif [[ -e $name ]]; then
            target=$name
        elif [[ -e ${file%/*}/$name ]]; then
            target=${file%/*}/$name  # a header beside the file
        fi
        [[ -n $target ]] && check_include "$file" "$from" "$target" "\"$name\""
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        if [[ $header == */* && -e $header ]]; then
            check_include "$file" "$from" "$header" "<$header>"
        elif [[ $header == Q* ]] && without_gui "$from" && is_gui_header "$header"; then
            fail "$file: $from may not include the Qt Gui/Widgets header <$header>"
        fi
    fi
done < <(find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
    xargs -d '\n' grep -HE '^[[:space:]]*#[[:space:]]*include' || true)

if [[ -n $bin ]]; then
    for lib in Kyvern.so settings-cipher libCalvoxPlatform.so; do
        [[ -e $bin/$lib ]] || continue
        linked=$(ldd "$bin/$lib" | grep -oE 'libQt6(Gui|Widgets)[^ ]*' || true)
        [[ -z $linked ]] || fail "$lib links $linked"
    done
    # The plug-ins and the platform's libraries show pages through the factory the program
    # installs; none of them carries the engine.
    for lib in "$bin"/plugins/*.so "$bin"/Kyvern.so "$bin"/libCalvoxPlatform.so "$bin"/libCalvoxPlatformWidgets.so; do
        [[ -e $lib ]] || continue
        linked=$(ldd "$lib" | grep -oE 'libQt6WebEngine[^ ]*' || true)
        [[ -z $linked ]] || fail "${lib#"$bin"/} links $linked"
    done
fi
exit $status
