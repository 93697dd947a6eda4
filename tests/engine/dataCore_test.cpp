/*
 * Checks that a fresh class record with no parent reports a Size of 1.
 */
#include "engine/unRecord.h"
#include <gtest/gtest.h>
TEST(X, Y) { vorn::unClass c(nullptr); EXPECT_EQ(c.Size, 1); }
