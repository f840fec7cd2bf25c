#!/usr/bin/perl
# Writes test-country.mmdb beside this script: a few documentation ranges with countries, laid
# out as the country databases site owners download. Needs Debian's
# libmaxmind-db-writer-perl; the file it writes is kept in the repository so that the tests
# do not.
use strict;
use warnings;

use File::Basename qw(dirname);
use MaxMind::DB::Writer::Tree;

my %types = (
    country            => 'map',
    registered_country => 'map',
    names              => 'map',
    iso_code           => 'utf8_string',
    en                 => 'utf8_string',
);

my $tree = MaxMind::DB::Writer::Tree->new(
    ip_version    => 6,
    record_size   => 24,
    database_type => 'Tallyvane-Test-Country',
    languages     => ['en'],
    description   => { en => 'Countries of documentation addresses, for the tests' },
    # The documentation ranges are reserved ones, which the writer leaves out unless told.
    remove_reserved_networks => 0,
    map_key_type_callback    => sub { $types{ $_[0] } },
);

sub country {
    my ($code, $name) = @_;
    return { iso_code => $code, names => { en => $name } };
}

$tree->insert_network('192.0.2.0/24',
    { country => country('DE', 'Germany'), registered_country => country('DE', 'Germany') });
$tree->insert_network('198.51.100.0/24', { country => country('FR', 'France') });
# Registered in one country, used in another that the file does not know: no country.
$tree->insert_network('203.0.113.0/25', { registered_country => country('US', 'United States') });
$tree->insert_network('2001:db8::/32', { country => country('JP', 'Japan') });

my $path = dirname(__FILE__) . '/test-country.mmdb';
open my $out, '>:raw', $path or die "cannot write $path: $!";
$tree->write_tree($out);
close $out or die "cannot write $path: $!";
