// The pbxsim program: prints the device path first, serves on it, ends cleanly on SIGTERM.
#include "platform/serial/SerialPort.h"
#include "tests/tools/pbxsim/PbxSimPeer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

TEST(PbxSimMainTest, ServesOnThePrintedPtyUntilTerminated) {
  const std::string program = PBXSIM_PROGRAM;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's standard output becomes the pipe, from which the parent reads the device path.
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(program.c_str(), program.c_str(), "--pty", "--kind", "2", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves the test program's exit handlers and copied
    // buffers alone.
    _exit(127);
  }
  // With the parent's copy of the write end closed, fgets sees end of file if the child dies
  // without printing.
  close(out[1]);
  FILE* stream = fdopen(out[0], "r");
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
  std::string path(line);
  while (!path.empty() && path.back() == '\n') path.pop_back();

  CSerialPort port;
  ASSERT_EQ(port.Open(path, SerialSettings{}), ERROR_SUCCESS) << path;
  CPbxSimPeer peer(port);
  ASSERT_TRUE(peer.Wake());
  // The last 0x02 is the 2 passed with --kind.
  EXPECT_EQ(peer.Expect(0x00, 0x00), (MakeFrame(0x00, 0x00, {0x00, 0x02})));
  port.Close();

  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // True for a normal exit, not for a death by the signal itself.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::fclose(stream);
}
