#pragma once

#include "controls/LinkStatic.h"

// The banner picture (bitmap 130) in a sunken frame, behaving as a web link: the hand cursor
// over it, and a left click opens its address (BANNER_URL until SetUrl changes it). Where the
// frame is larger than the picture, the picture is centred and its outer columns and rows are
// drawn out to the frame, so no bare band shows beside it.
class CLinkBanner : public CLinkStatic {
    Q_OBJECT

public:
    explicit CLinkBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
