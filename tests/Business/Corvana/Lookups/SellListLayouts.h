#pragma once

// A configured report list of three columns, as the column configuration's tests load it.
inline const char* const kSellList = "\\股票\\卖出";

inline constexpr const char* kSellListLayouts = R"(<?xml version="1.0" encoding="utf-8"?>
<DataList>
  <Function id="HOLD" path="\股票\卖出">
    <Field key="stkcode" width="70" format="0" sorttype="1">证券代码</Field>
    <Field key="stkname" width="80" format="0" sorttype="1">证券名称</Field>
    <Field key="stkbal" width="80" format="1" sorttype="0" default="0">股份余额</Field>
  </Function>
</DataList>
)";
