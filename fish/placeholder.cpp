// Placeholder until the fish library lands.
