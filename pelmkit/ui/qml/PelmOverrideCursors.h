#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace pelm {

// The closed-hand cursors one drag has pushed onto the application's cursor stack, so that each
// push is popped once and none outlives its owner.
class PelmOverrideCursors {
  public:
    PelmOverrideCursors() = default;
    PelmOverrideCursors(const PelmOverrideCursors&) = delete;
    PelmOverrideCursors& operator=(const PelmOverrideCursors&) = delete;
    ~PelmOverrideCursors() {
        while (pushed_ > 0) {
            pop();
        }
    }

    void pushClosedHand() {
        QGuiApplication::setOverrideCursor(QCursor(Qt::ClosedHandCursor));
        ++pushed_;
    }
    void pop() {
        if (pushed_ > 0) {
            QGuiApplication::restoreOverrideCursor();
            --pushed_;
        }
    }

  private:
    int pushed_ = 0;
};

}  // namespace pelm
