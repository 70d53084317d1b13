#pragma once

// The host's default factory: the panels of the seven condition types, made over the host's
// group, editor and form and created as children of the host; null for any other type.
class CDlgSellPolicyScroll;
class ISellPolicyTypeWnd;

[[nodiscard]] ISellPolicyTypeWnd* MakeSellConditionPanel(CDlgSellPolicyScroll& host, int type, int index);
