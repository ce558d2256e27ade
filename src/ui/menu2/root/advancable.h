#pragma once

namespace menu2 {

/// An object that CWidgets::Update() advances once a frame, for as long as it lives.
class CAdvancable {
public:
    CAdvancable(const CAdvancable&) = delete;
    CAdvancable& operator=(const CAdvancable&) = delete;

    virtual void Advance(double seconds) = 0;

protected:
    CAdvancable();
    virtual ~CAdvancable();
};

namespace CAdvancables {

/// Advances them all, the newest first. Meanwhile they may make and destroy advancables, themselves too.
void Advance(double seconds);

} // namespace CAdvancables
} // namespace menu2
