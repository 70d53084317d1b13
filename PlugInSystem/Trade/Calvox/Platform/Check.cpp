/*
 * Counts broken rules for the whole process and logs them through Qt.
 */
#include "Platform/Check.h"

#include <atomic>

Q_LOGGING_CATEGORY(lcWindows, "calvox.windows")
Q_LOGGING_CATEGORY(lcPlugins, "calvox.plugins")

namespace plat {
namespace {
std::atomic<std::uint64_t> g_brokenRules{0};
}

std::uint64_t BrokenRuleCount()
{
    return g_brokenRules.load(std::memory_order_relaxed);
}

namespace detail {

void ReportBrokenRule(const QLoggingCategory& category, const char* condition, const char* what, const char* file,
                      int line)
{
    // Counted before the category is asked, so switching off its critical output does not hide a
    // broken rule from BrokenRuleCount.
    g_brokenRules.fetch_add(1, std::memory_order_relaxed);
    if (category.isCriticalEnabled())
        QMessageLogger(file, line, nullptr, category.categoryName()).critical("%s (%s failed)", what, condition);
}

}  // namespace detail
}  // namespace plat
