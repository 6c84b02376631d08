#include "LiveWindows.h"

#include <atomic>

namespace fernstow::ui {
namespace {

std::atomic<int> live{0};

}  // namespace

int LiveWindows() { return live; }

LiveWindow::LiveWindow() { ++live; }

LiveWindow::~LiveWindow() { --live; }

}  // namespace fernstow::ui
