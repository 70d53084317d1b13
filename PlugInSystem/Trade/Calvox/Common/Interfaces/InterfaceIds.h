#pragma once

// The query ids of IGeneric::QueryInterface that the deliverables agree on.
namespace InterfaceId {
inline constexpr int kPluginObject = 0;  // 0 and 1: the plug-in object's IPlugin
inline constexpr int kPlugin = 1;
inline constexpr int kCommandItem = 2;
inline constexpr int kCommandItemProvider = 3;
inline constexpr int kMainFrame = 5;
inline constexpr int kMainApp = 6;  // 0 answers IMainApp on the host's interfaces as well
inline constexpr int kView = 9;
inline constexpr int kPluginRegularDLL = 91;
inline constexpr int kHostExtension = 416;
inline constexpr int kTradeBusiWnd = 5621;
inline constexpr int kTradeBusiWndManager = 5622;
inline constexpr int kTrade2ZeltClientManager2 = 5634;
inline constexpr int kTrade2ZeltClientManager2Alt = 5637;
inline constexpr int kListColumnSums = 5650;  // the manager's IListColumnSums
}  // namespace InterfaceId

// Host events in a plug-in's event list.
inline constexpr int HostEventMainFrameCreated = 80000;
