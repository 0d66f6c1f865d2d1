// Transactions per second and latency of a small command through Robot on loopback, one
// thread and four threads sharing the client, beside the same request/reply on a raw TCP
// socket (the floor). Usage: pendant_controller_bench [transactions per run]

#include <cstdio>
#include <cstdlib>

#include "bench/controller/ChannelBench.h"

int main(int argc, char** argv) {
    const int total = argc > 1 ? std::atoi(argv[1]) : 40000;
    std::printf("%d transactions per case\n", total < 400 ? 400 : total);
    printChannelBench(channelBench(total));
    return 0;
}
