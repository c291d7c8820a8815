// Placeholder until the channel library lands.
