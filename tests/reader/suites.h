#pragma once

// The test classes of this program; main() runs them one after another.
int runReaderCommandsTests(int argc, char **argv);
int runReaderRepliesTests(int argc, char **argv);
int runFakeReaderTests(int argc, char **argv);
int runReadLoopTests(int argc, char **argv);
