#!/usr/bin/env bash
# The speed table: every bench of the table below run RUNS times (3 unless --runs says), each
# run a separate process pinned to two cores, and each row printed as the median of its runs
# with the smallest and largest, [min–max], beside the baseline it was measured against in the
# same process. Take the final figures on a quiet machine: other work on the pinned cores moves
# every ratio.
#
#   scripts/bench-table.sh [--cores 0,1] [--runs 3] [--bench-dir build/bench] [--keep DIR] [--from DIR] [ROW...]
#
# ROW: names of rows to run (the first word of a row below: store-save, downloads, ...); all
# when none is given. The benches must be built (scripts/build.sh builds them into build/bench).
# --keep DIR keeps each run's JSON output there (ROW.RUN.json). --from DIR runs nothing and prints
# the table of the JSON outputs kept there, RUNS of each row: runs taken one at a time, before and
# after a change interleaved, are gathered into one folder each and summarised so. Needs python3
# for the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=0,1
runs=3
bench_dir=build/bench
keep=
from=
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --bench-dir) bench_dir=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    --) shift; break ;;
    -*) echo "bench-table: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
wanted=("$@")

# Each row: name, bench program, benchmark filter, how the row is read (kinds joined by '+', each
# kind{measured;baseline}, read in the summary below), target. The names are the benchmarks' as
# Google Benchmark prints them; where a benchmark was renamed, the older name follows after a
# '|', so that an older build still prints its row (and says which baseline it had).
out=$(mktemp -d "${TMPDIR:-/tmp}/bench-table.XXXXXX")
trap 'rm -rf "$out"' EXIT
summary_args=()
row() {
  local name=$1 program=$2 filter=$3 kind=$4 target=$5 run json
  if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]]; then
    return 0
  fi
  if [ -n "$from" ]; then
    cp "$from/$name".*.json "$out"/ 2>/dev/null || true
    summary_args+=("$name" "$kind" "$target")
    return 0
  fi
  if [ ! -x "$bench_dir/$program" ]; then
    echo "bench-table: $bench_dir/$program is not built; row $name left out" >&2
    return 0
  fi
  for ((run = 1; run <= runs; run++)); do
    json="$out/$name.$run.json"
    echo "bench-table: $name run $run of $runs ($program, cores $cores)" >&2
    if ! taskset -c "$cores" "$bench_dir/$program" --benchmark_filter="$filter" \
        --benchmark_out="$json" --benchmark_out_format=json >"$out/$name.$run.log" 2>&1; then
      echo "bench-table: $program failed in run $run (its output: $out/$name.$run.log)" >&2
      tail -5 "$out/$name.$run.log" >&2 || true
    fi
  done
  summary_args+=("$name" "$kind" "$target")
}

row store-save bench_policy_group_store 'BM_StoreSave/10000|BM_SafeReplaceWrite/10000|BM_PlainWrite/10000' \
  'ratio{BM_StoreSave/10000/real_time;BM_SafeReplaceWrite/10000/real_time|BM_PlainWrite/10000/real_time}+cpu{BM_StoreSave/10000/real_time}' '<=3'
# The download runs on a session logged in just before it; so does its baseline's channel
# (BM_FreshBareRoundTrips). The same requests on a channel that carried every earlier round
# (BM_BareRoundTrips) follow as a second figure.
row downloads bench_central_downloads 'BM_PostLoginDownloads|BareRoundTrips' \
  'ratio{BM_PostLoginDownloads/min_time:2.000/real_time;BM_FreshBareRoundTrips/min_time:2.000/real_time|BM_BareRoundTrips/min_time:2.000/real_time}+alsoratio{BM_PostLoginDownloads/min_time:2.000/real_time;BM_BareRoundTrips/min_time:2.000/real_time}' '<=2'
row book-refresh bench_pre_embed_book 'BM_BookRefresh|BM_PlainRead' \
  'ratio{BM_BookRefresh/real_time;BM_PlainRead/real_time}' '<=3'
# The book's save is a safe replace; so is its baseline (an older build's was a plain write).
row book-save bench_pre_embed_book 'BM_BookSave|BM_SafeReplaceWrite|BM_PlainWrite' \
  'ratio{BM_BookSave/real_time;BM_SafeReplaceWrite/real_time|BM_PlainWrite/real_time}' '-'
row faulty bench_faulty_network '.' \
  'rate{BM_RequestsAtOnePercentCorruption/real_time;BM_RequestsOnASoundNetwork/real_time}' '>=0.5'
# Answer parsing's throughput beside a memchr scan of the same bytes (run it also on a gcc build's
# bench folder: --bench-dir build-gcc/bench parse).
row parse bench_request_text 'BM_ParseAnswer$|BM_MemchrScan' \
  'throughput{BM_ParseAnswer;BM_MemchrScan}' '>=0.12'
row round-trip bench_channel_roundtrip 'BM_ChannelRoundTrip|BM_RawTcpPingPong' \
  'ratio{BM_ChannelRoundTrip/real_time;BM_RawTcpPingPong/real_time}' '<=3'
row one-key bench_one_key_submit 'BM_OneKeySubmit|BM_Bare6112RoundTrip' \
  'pergroup{BM_OneKeySubmit/iterations:5/real_time;BM_Bare6112RoundTrip/real_time}' '<=2'
row one-key-saved bench_one_key_submit 'BM_OneKeySubmit|BM_BareRunAndSave' \
  'ratio{BM_OneKeySubmit/iterations:5/real_time;BM_BareRunAndSave/iterations:5/real_time}' '-'
row one-key-dialog bench_one_key_submit 'BM_OneKeyDialogShown' \
  'time{BM_OneKeyDialogShown/iterations:20/real_time}' '-'
row transfer bench_client_link 'BM_DealTransfer|BM_DealCopy' \
  'ratio{BM_DealTransfer/process_time/real_time|BM_DealTransfer/real_time;BM_DealCopy/process_time/real_time|BM_DealCopy/real_time}+cpuratio{BM_DealTransfer/process_time/real_time;BM_DealCopy/process_time/real_time}' '<=8'
# The round trip and its copy taken in turns in one benchmark (BM_SellRoundTripBesideCopy), so a
# change of the machine's speed during the run moves both alike; both sides are one thread that
# never waits, and their processor times follow as a second figure. The two benchmarks run one
# after the other follow as a third (an older build has only those).
row sell-round-trip bench_sell_round_trip '.' \
  'counter{BM_SellRoundTripBesideCopy/manual_time;ratio}+counter{BM_SellRoundTripBesideCopy/manual_time;processor_ratio}+alsoratio{BM_SellRoundTrip;BM_CopySellRecords}' '<=10'
row batch-order bench_batch_order '.' \
  'ratio{BM_BatchOfSixty/min_time:2.000/manual_time;BM_BareSends/min_time:2.000/manual_time}+time{BM_BareSends/min_time:2.000/manual_time}' '-'
row grid-sort bench_group_grid_sort '.' 'ratio{BM_SortSellGrid;BM_StdSortPrecomputedKeys}' '<=3'
row demo-counter bench_demo_counter '.' \
  'ratio{BM_CounterOrders/iterations:5/real_time;BM_BareRoundTrips/iterations:5/real_time}' '<=1.5'
row export bench_list_export 'BM_ExportText|BM_SafeReplaceWrite|BM_PlainBufferedWrite' \
  'ratio{BM_ExportText;BM_SafeReplaceWrite|BM_PlainBufferedWrite}' '<=2'
row query-list bench_query_list 'BM_QueryAgainstPeer|BM_ParseTextsAlone' \
  'ratio{BM_QueryAgainstPeer/min_time:2.000/real_time;BM_ParseTextsAlone/min_time:2.000/real_time}' '-'
# The peer's memory alone (a process of its own): its peak resident growth over the query beside
# the answer's size.
row query-peer-memory bench_query_list 'BM_PeerPagesAlone' \
  'counter{BM_PeerPagesAlone/min_time:2.000/real_time;peer_growth_per_answer}+counter{BM_PeerPagesAlone/min_time:2.000/real_time;peer_peak_growth_MB}' '<=5'

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$out"/* "$keep"/
fi

python3 - "$out" "$runs" "$cores" "${summary_args[@]}" <<'PY'
import json, os, statistics, sys

out, runs, cores = sys.argv[1], int(sys.argv[2]), sys.argv[3]
specs = sys.argv[4:]
UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(name, run):
    path = os.path.join(out, f"{name}.{run}.json")
    try:
        with open(path) as f:
            return {b["name"]: b for b in json.load(f)["benchmarks"] if not b.get("error_occurred")}
    except (OSError, ValueError, KeyError):
        return {}


def pick(marks, names):
    """The first of the names that ran: (its name, its record)."""
    for n in names.split("|"):
        if n in marks:
            return n, marks[n]
    return None, None


def seconds(b, field="real_time"):
    return b[field] * UNIT[b.get("time_unit", "ns")]


def figure(kind, args, marks):
    """One run's figure of a kind, and the names it was read from."""
    parts = args.split(";")
    if kind == "time":
        n, b = pick(marks, parts[0])
        return (seconds(b) * 1e3, n) if b else (None, None)
    m, mb = pick(marks, parts[0])
    base, bb = pick(marks, parts[1]) if len(parts) > 1 else (None, None)
    if kind == "counter":  # a counter the benchmark printed: counter{BENCHMARK;COUNTER}
        return (mb[parts[1]], f"{m} {parts[1]}") if mb and parts[1] in mb else (None, None)
    if kind == "cpu":  # the CPU time of one iteration, in seconds
        return (seconds(mb, "cpu_time"), m) if mb else (None, None)
    if not mb or not bb:
        return None, None
    if kind in ("ratio", "alsoratio"):  # alsoratio: against a second baseline, without a target
        return seconds(mb) / seconds(bb), f"{m} / {base}"
    if kind == "cpuratio":  # processor time of every thread of the process, both sides
        return seconds(mb, "cpu_time") / seconds(bb, "cpu_time"), f"{m} / {base} (processor time)"
    if kind == "pergroup":  # the submit of 100 groups, per group, beside one bare round trip
        return seconds(mb) / 100 / seconds(bb), f"{m} per group / {base}"
    if kind == "rate":  # answered requests a second beside the sound network's
        if "stalls" in mb:
            extra = (("wedged, " if mb.get("wedged", 0) else "") +
                     f"stalls {mb['stalls']:.0f}, {mb.get('stalledMs', 0) / 1e3:.1f} s in all, longest "
                     f"{mb.get('longestStallMs', 0) / 1e3:.1f} s; timedOut {mb.get('timedOut', 0):.0f}, "
                     f"dropped {mb.get('dropped', 0):.0f}, logins {mb.get('logins', 0):.0f}, longest login "
                     f"{mb.get('longestLoginMs', 0):.0f} ms")
        else:  # an older build, which gave up a stuck connection itself
            extra = (f"timedOut {mb.get('timedOut', 0):.0f}, abandoned {mb.get('abandoned', 0):.0f}, "
                     f"logins {mb.get('logins', 0):.0f}, given up {mb.get('loginsGivenUp', 0):.0f}, "
                     f"longest {mb.get('longestLoginMs', 0):.0f} ms")
        return mb["items_per_second"] / bb["items_per_second"], f"{m} / {base} [{extra}]"
    if kind == "throughput":  # bytes a second beside the baseline's
        return mb["bytes_per_second"] / bb["bytes_per_second"], f"{m} / {base} (bytes a second)"
    raise SystemExit(f"unknown kind {kind}")


def fmt(v):
    return f"{v:.3f}" if v < 0.1 else f"{v:.2f}"


print(f"\nEach row: median [min–max] of {runs} runs, each a separate process pinned to cores {cores}.")
print(f"{'row':<16} {'figure':<22} {'target':<7} baseline (as measured in the same process)")
for i in range(0, len(specs), 3):
    name, kinds, target = specs[i:i + 3]
    per_run = [load(name, r) for r in range(1, runs + 1)]
    for index, k in enumerate(kinds.split("+")):
        kind, args = k.split("{", 1)
        args = args.rstrip("}")
        values, labels = [], []
        for marks in per_run:
            v, label = figure(kind, args, marks)
            if v is not None:
                values.append(v)
                labels.append(label)
        shown_kind = {"alsoratio": "2nd", "cpuratio": "cpu"}.get(kind, kind)
        first = index == 0 and kind in ("ratio", "rate", "pergroup", "time", "throughput", "counter")
        label = name if first else f"{name} ({shown_kind})"
        if not values:
            print(f"{label:<16} {'(no run)':<22}")
            continue
        unit = " ms" if kind == "time" else (" s CPU" if kind == "cpu" else "")
        text = f"{fmt(statistics.median(values))}{unit} [{fmt(min(values))}–{fmt(max(values))}]"
        if len(values) < runs:
            text += f" ({len(values)} runs)"
        shown = target if kind in ("ratio", "rate", "pergroup", "cpuratio", "throughput") or first else "-"
        print(f"{label:<16} {text:<22} {shown:<7} {labels[0]}")
        if kind in ("rate", "time") and len(values) > 1:
            for r, lab in enumerate(labels, 1):
                if kind == "time":
                    print(f"{'':<16} run {r}: {fmt(values[r - 1])} ms")
                    continue
                print(f"{'':<16} run {r}: {fmt(values[r - 1])} {lab[lab.find('['):]}")
PY
