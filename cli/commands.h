// The commands of tembrix-vpm; `args` holds what the command line gave each, as the
// command table (cli/command_table.cpp) declares it.
#pragma once
#include "cli/arguments.h"
#include "cli/common.h"

int cmd_languages(const Args& args);
int cmd_info(const Args& args);
int cmd_sentences(const Args& args);
int cmd_extract(const Args& args);
int cmd_build(const Args& args);
int cmd_set_langid(const Args& args);
int cmd_play(const Args& args);
int cmd_replace(const Args& args);
int cmd_revert(const Args& args);
int cmd_check(const Args& args);
int cmd_record(const Args& args);
int cmd_devices(const Args& args);
int cmd_speak(const Args& args);
int cmd_voices(const Args& args);
