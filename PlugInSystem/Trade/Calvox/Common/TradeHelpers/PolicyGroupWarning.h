#pragma once

// The warning mark of a conditional-order group, which the grids draw as "! %u" in red beside
// the group number. The group record belongs to the conditional-order engine; these read and
// clear the mark through its accessors HoldValue() (a non-zero hold suppresses the warning),
// WarningMark() and SetWarningMark(), so that the layout stays the engine's.

// True when the group exists, its hold value is 0 and its mark is set.
template <class Group> [[nodiscard]] bool PolicyGroupHasWarning(Group* const* group)
{
    return group != nullptr && *group != nullptr && (*group)->HoldValue() == 0 && (*group)->WarningMark() != 0;
}

// Clears the mark of a group without hold (after the sell-condition dialog saved it).
template <class Group> void ClearPolicyGroupWarning(Group* const* group)
{
    if (group != nullptr && *group != nullptr && (*group)->HoldValue() == 0)
        (*group)->SetWarningMark(0);
}
