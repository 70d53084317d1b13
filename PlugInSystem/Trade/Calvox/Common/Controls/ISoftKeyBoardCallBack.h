#pragma once

// What the soft keyboard hands its password field: each key, and its "确定" key. UI thread.
class ISoftKeyBoardCallBack {
public:
    // A character key, or the backspace key as character 8.
    virtual void OnSoftKeyChar(char key) = 0;
    virtual void OnSoftKeyEnter() = 0;

protected:
    ~ISoftKeyBoardCallBack() = default;
};
