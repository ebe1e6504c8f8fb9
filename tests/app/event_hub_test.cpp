// The event hub's fan-out: a listener that falls too far behind is closed
// and loses its queue, while the others go on receiving everything.
#include "app/event_hub.h"

#include <gtest/gtest.h>

#include <string>

namespace ls {
namespace {

TEST(EventHub, AListenerThatFallsTooFarBehindIsClosedAndOthersGoOn) {
  EventHub hub;
  auto stalled = hub.subscribe();
  auto reading = hub.subscribe();
  int wakes = 0;
  stalled->setWaker([&] { ++wakes; });
  const std::string arg(1 << 20, 'x');  // 1 MB an event
  const size_t fit = EventHub::kMaxQueuedBytes / (arg.size() + 1);
  for (size_t i = 0; i < fit; ++i) {
    hub.emit("e", arg);
    ASSERT_EQ(reading->takeAll().size(), 1u);  // a steady reader never piles up
  }
  EXPECT_FALSE(stalled->closed());
  EXPECT_EQ(wakes, static_cast<int>(fit));

  hub.emit("e", arg);  // one too many for the stalled listener
  EXPECT_TRUE(stalled->closed());
  EXPECT_TRUE(stalled->overflowed());
  EXPECT_EQ(wakes, static_cast<int>(fit) + 1);  // its loop learns at once
  EXPECT_TRUE(stalled->takeAll().empty());        // what it held is gone
  hub.emit("e", arg);
  EXPECT_TRUE(stalled->takeAll().empty());  // and nothing more is queued
  EXPECT_EQ(wakes, static_cast<int>(fit) + 1);

  EXPECT_EQ(reading->takeAll().size(), 2u);
  EXPECT_FALSE(reading->closed());
  EXPECT_FALSE(reading->overflowed());

  // Taking everything at once frees the whole allowance again.
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < fit; ++i) hub.emit("e", arg);
    EXPECT_EQ(reading->takeAll().size(), fit);
  }
  EXPECT_FALSE(reading->closed());

  // Closing at shut-down is no overflow.
  hub.closeAll();
  EXPECT_TRUE(reading->closed());
  EXPECT_FALSE(reading->overflowed());
}

}  // namespace
}  // namespace ls
