#pragma once

// The command channel's figures beside the raw TCP floor, shared by the controller bench and
// the pendant bench.

struct ChannelFigures {
    double perSecond = 0, medianUs = 0, p99Us = 0;
};

struct ChannelRatios {
    ChannelFigures raw1, robot1, raw4, robot4;
};

// `total` transactions per case (at least 400) against a loopback server of its own.
ChannelRatios channelBench(int total);
void printChannelBench(const ChannelRatios& r);
